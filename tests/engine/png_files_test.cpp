// PNG pictures through libpng, and files in the data folder replaced whole or not at all.
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <vector>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "engine/png.h"
#include "support/fixtures.h"

namespace {

eng::Picture gradient(int w, int h) {
  eng::Picture p;
  p.width = w;
  p.height = h;
  std::vector<unsigned char> rgba;
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<unsigned char>(i * 7 + c * 50));
  p.setPixels(std::move(rgba));
  return p;
}

// PNG stores its integers with the highest byte first, whatever the machine's own order: 100000 is
// 0x000186A0 and goes out as 00 01 86 A0.
void be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xff);
}

void chunk(std::string& out, const std::string& typeAndData) {
  // A chunk's length field counts its data but not the four type letters, so "IDAT" alone gets
  // length 0. The argument must hold at least those four letters, or the subtraction wraps round.
  be32(out, static_cast<uint32_t>(typeAndData.size() - 4));
  out += typeAndData;
  // The checksum covers the type letters as well as the data, but not the length written before
  // them.
  be32(out, static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()))));
}

// A small PNG file claiming w x h pixels, with hardly any pixel data behind the claim.
std::string headerOnly(uint32_t w, uint32_t h) {
  std::string header = "IHDR";
  be32(header, w);
  be32(header, h);
  // The length 5 is spelled out because the literal holds zero bytes; without it the string would
  // end at the first one. With the two sizes this makes the 13 data bytes an IHDR chunk must have.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string out = "\x89PNG\r\n\x1a\n";
  chunk(out, header);
  chunk(out, "IDAT");
  chunk(out, "IEND");
  return out;
}

TEST(Png, APictureSurvivesEncodingAndDecoding) {
  eng::Picture p = gradient(5, 3);
  std::string error;
  auto back = eng::decodePng(eng::encodePng(p), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->pixels(), p.pixels());
}

// The files are the ones libpng's own simplified writer makes, byte for byte: their sizes are
// printed where fetches are answered, and runs compare those lines.
TEST(Png, TheFileIsTheOneLibpngsSimplifiedWriterMakes) {
  for (eng::Picture p : {gradient(5, 3), gradient(128, 96)}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGBA;
    std::string simple(1u << 20, '\0');
    png_alloc_size_t size = simple.size();
    ASSERT_TRUE(png_image_write_to_memory(&image, simple.data(), &size, 0, p.pixels().data(), 0, nullptr));
    simple.resize(size);
    EXPECT_EQ(eng::encodePng(p), simple) << p.width << " x " << p.height;
  }
}

TEST(Png, BytesThatAreNoWholePictureAreRefusedWithAReason) {
  const std::string good = eng::encodePng(gradient(64, 64));
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // The huge picture carries an empty IDAT, so its refusal for size has to come from the header
  // alone, before any pixels are read.
  const Case cases[] = {
      {"empty", "", "not a PNG image"},
      {"text", "<html>404</html>", "not a PNG image"},
      {"a signature only", good.substr(0, 8), "not a PNG image"},
      {"cut in the pixels", good.substr(0, good.size() / 2), "damaged PNG image"},
      {"a huge picture", headerOnly(100000, 100000), "more than the 16777216 pixels accepted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(eng::decodePng(c.bytes, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The cap is inclusive: a picture of exactly the cap's pixels is decoded, one row more is not.
TEST(Png, APictureOfExactlyThePixelCapIsAccepted) {
  struct Case {
    uint32_t w, h;
    bool refusedForSize;
  };
  // 4096 x 4096 and 8192 x 2048 both come to exactly 16777216 pixels, so the cap is on the product
  // and not on either side. 4096 x 4097 is 16781312, which is over.
  for (const Case& c :
       {Case{4096, 4096, false}, Case{4096, 4097, true}, Case{8192, 2048, false}, Case{8193, 2048, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::string error;
    EXPECT_FALSE(eng::decodePng(headerOnly(c.w, c.h), error)) << "no pixels behind the header";
    // Every one of these files fails to decode, since none has pixels; only the wording of the
    // error tells a refusal for size from a failure further on.
    EXPECT_EQ(error.find("pixels accepted") != std::string::npos, c.refusedForSize) << error;
  }
  const std::string small = eng::encodePng(gradient(16, 16));
  std::string error;
  // The third argument takes the place of the usual cap, so the limit can be tried on a picture of
  // 16 * 16 = 256 pixels that really decodes.
  EXPECT_TRUE(eng::decodePng(small, error, 256)) << error;
  EXPECT_FALSE(eng::decodePng(small, error, 255));
  EXPECT_EQ(error, "PNG image of 16 x 16 pixels, more than the 255 pixels accepted");
}

TEST(Png, APictureWhosePixelsAreAllThereDecodesWithoutItsEndMarker) {
  const std::string good = eng::encodePng(gradient(4, 4));
  std::string error;
  // The closing IEND chunk has no data and so takes 12 bytes: four each for length, type and
  // checksum. Cutting them off leaves the pixel data whole.
  EXPECT_TRUE(eng::decodePng(good.substr(0, good.size() - 12), error)) << error;
}

// Gives each test a fresh temporary folder as the data folder. That setting outlives the fixture
// object, so the destructor resets it before deleting the folder.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in the buffer itself, so pattern holds the
    // real path afterwards.
    if (::mkdtemp(pattern.data())) dir = pattern;
    eng::setDataFolder(dir);
  }
  ~FilesTest() override {
    eng::setDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

// A folder that goes with the run skips only the flushes to disk.
TEST_F(FilesTest, AReplacedFileIsWholeAndNothingIsLeftBeside) {
  for (eng::Lasting lasting : {eng::Lasting::BeyondTheRun, eng::Lasting::ThisRunOnly}) {
    SCOPED_TRACE(lasting == eng::Lasting::ThisRunOnly ? "this run only" : "beyond the run");
    eng::setDataFolder(dir, lasting);
    const std::string path = eng::dataPath("list.json");
    EXPECT_EQ(path, (std::filesystem::path(dir) / "list.json").string());
    std::string error;
    // The long text goes first so that the short one has something to leave behind: a write over
    // the old bytes without cutting them would keep a tail of a's and fail the read below.
    ASSERT_TRUE(eng::replaceFile(path, std::string(300000, 'a'), error)) << error;
    ASSERT_TRUE(eng::replaceFile(path, "short", error)) << error;
    EXPECT_EQ(eng::readFile(path, 100, error), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    // The text is five bytes, so a limit of 4 must refuse the file instead of returning its first
    // four bytes.
    EXPECT_FALSE(eng::readFile(path, 4, error));
    EXPECT_NE(error.find("is larger than 4 bytes"), std::string::npos);
    // This also empties the folder for the second round, where the count of one entry has to hold
    // again.
    ASSERT_TRUE(eng::removeFile(path, error));
    EXPECT_FALSE(eng::fileExists(path));
    EXPECT_TRUE(eng::removeFile(path, error));  // already gone is no failure
  }
}

// Only what lies inside a folder of the run's own skips the disk; a neighbour whose name starts
// the same, the folder itself and every path of a lasting folder still wait for it.
TEST_F(FilesTest, OnlyPathsInsideAFolderOfTheRunsOwnSkipTheDisk) {
  struct Case {
    eng::Lasting lasting;
    std::string path;
    bool reachesDisk;
  };
  const Case cases[] = {
      {eng::Lasting::ThisRunOnly, dir + "/progress.db", false},
      {eng::Lasting::ThisRunOnly, dir + "/deeper/icon.png", false},
      {eng::Lasting::ThisRunOnly, dir + "-other/progress.db", true},
      {eng::Lasting::ThisRunOnly, dir, true},
      {eng::Lasting::ThisRunOnly, "/var/progress.db", true},
      {eng::Lasting::BeyondTheRun, dir + "/progress.db", true},
  };
  for (const Case& c : cases) {
    eng::setDataFolder(dir, c.lasting);
    EXPECT_EQ(eng::mustReachDisk(c.path), c.reachesDisk) << c.path;
  }
}

TEST_F(FilesTest, AWriteThatCannotBeMadeSaysSoAndLeavesTheOldFile) {
  const std::string path = eng::dataPath("list.json");
  std::string error;
  ASSERT_TRUE(eng::replaceFile(path, "old", error));
  // A file cannot be renamed over a folder, so this attempt fails at the replacing step, while the
  // missing parent below already stops the writing.
  std::filesystem::create_directory(eng::dataPath("taken"));
  EXPECT_FALSE(eng::replaceFile(eng::dataPath("taken"), "new", error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_FALSE(eng::replaceFile(eng::dataPath("missing/list.json"), "new", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(eng::readFile(path, 100, error), "old");
  // The two entries are list.json and the folder "taken"; a temporary copy left by a failed
  // attempt would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
  eng::setDataFolder("");
  EXPECT_FALSE(eng::replaceFile(eng::dataPath("x"), "new", error));
  EXPECT_NE(error.find("there is no data folder"), std::string::npos) << error;
}

// A stop between a replacement's temporary copy and its rename leaves the copy; the next
// opening of a lasting folder removes such copies of the names the program declared it writes,
// as regular files, and nothing else: not a user's file that only looks like one, not a link.
TEST_F(FilesTest, OpeningALastingFolderRemovesInterruptedCopiesOnly) {
  eng::declareOwnFile("Vantor_SelfCrossPromo.json");
  eng::declareOwnFile("SelfCrossPromo_#.png");
  const std::vector<std::string> leftovers = {"Vantor_SelfCrossPromo.json.new-Ab3xZ9",
                                              "SelfCrossPromo_0.png.new-000000", "SelfCrossPromo_12.png.new-q1W2e3"};
  const std::vector<std::string> kept = {"progress.db",          "notes.new-abc12",      "x.new-ABCDEF.txt",
                                         "a.new-AB_DEF",         "plain.new-",           "notes.txt.new-backup",
                                         "SelfCrossPromo_.png.new-abcdef", "SelfCrossPromo_1x.png.new-abcdef"};
  auto make = [&](const std::vector<std::string>& names) {
    for (const std::string& n : names) std::ofstream(std::filesystem::path(dir) / n) << "bytes";
  };
  make(leftovers);
  make(kept);
  std::filesystem::create_directory(std::filesystem::path(dir) / "folder.new-QQQQQQ");
  std::filesystem::create_directory(std::filesystem::path(dir) / "Vantor_SelfCrossPromo.json.new-Dir123");
  // A link of a leftover's name, to the user's file: neither is the program's to remove.
  const std::string link = eng::dataPath("Vantor_SelfCrossPromo.json.new-Lnk123");
  std::filesystem::create_symlink(std::filesystem::path(dir) / "notes.txt.new-backup", link);

  eng::setDataFolder(dir, eng::Lasting::ThisRunOnly);
  for (const std::string& n : leftovers) EXPECT_TRUE(eng::fileExists(eng::dataPath(n))) << "a run's own folder: " << n;

  eng::setDataFolder(dir);
  for (const std::string& n : leftovers) EXPECT_FALSE(eng::fileExists(eng::dataPath(n))) << n;
  for (const std::string& n : kept) EXPECT_TRUE(eng::fileExists(eng::dataPath(n))) << n;
  EXPECT_TRUE(std::filesystem::is_directory(eng::dataPath("folder.new-QQQQQQ")));
  EXPECT_TRUE(std::filesystem::is_directory(eng::dataPath("Vantor_SelfCrossPromo.json.new-Dir123")));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

}  // namespace
