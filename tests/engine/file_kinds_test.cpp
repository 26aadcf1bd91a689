// What stands where the program writes or reads a whole file: nothing or a regular file is
// replaced whole; a link keeps being a link; a device or a FIFO is written through or refused,
// and a FIFO nobody opens at the other end never keeps the program waiting past its deadline.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <string>
#include <thread>

#include "engine/files.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

class FileKinds : public ::testing::Test {
 public:
  FileKinds() {
    std::string pattern = (fs::temp_directory_path() / "file-kinds-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir = pattern;
    eng::setDataFolder(dir);
    // The deadline a FIFO has, short for the test (10 s otherwise).
    ::setenv("WATERPARK_FIFO_WAIT_MS", "200", 1);
  }
  ~FileKinds() override {
    ::unsetenv("WATERPARK_FIFO_WAIT_MS");
    eng::setDataFolder("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  void write(const std::string& name, const std::string& text) const { std::ofstream(at(name)) << text; }
  // A memory device (1, minor: 3 null, 7 full) named `name`; nothing when the test may not make one.
  void device(const std::string& name, unsigned minor) const {
    if (::mknod(at(name).c_str(), S_IFCHR | 0600, makedev(1, minor)) != 0) std::cerr << "no device made here\n";
  }
  // Reads the FIFO `name` whole on a thread of its own, into `got`, once it is opened.
  std::thread reader(const std::string& name, std::string& got) const {
    return std::thread([path = at(name), &got] { got = testing_support::fileBytes(path); });
  }
  std::string dir;
};

// The screenshot's way of writing: a file the player named.
TEST_F(FileKinds, AnOutputFileReplacesOnlyARegularFileAndWritesThroughADeviceOrAFifo) {
  struct Case {
    std::string name;
    std::function<void(FileKinds&)> make;
    std::string path;  // where to write ("" for out.png in the folder)
    bool ok;
    std::string says;
    std::function<void(FileKinds&)> check;
  };
  const std::vector<Case> cases = {
      {"nothing there", [](FileKinds&) {}, "", true, "", [](FileKinds& t) { EXPECT_EQ(testing_support::fileBytes(t.at("out.png")), "PNG"); }},
      {"a regular file", [](FileKinds& t) { t.write("out.png", "old picture"); }, "", true, "",
       [](FileKinds& t) { EXPECT_EQ(testing_support::fileBytes(t.at("out.png")), "PNG"); }},
      {"a link to a regular file",
       [](FileKinds& t) {
         t.write("real.png", "old");
         fs::create_symlink(t.at("real.png"), t.at("out.png"));
       },
       "", true, "",
       [](FileKinds& t) {
         EXPECT_TRUE(fs::is_symlink(t.at("out.png"))) << "the link stays a link";
         EXPECT_EQ(testing_support::fileBytes(t.at("real.png")), "PNG");
       }},
      {"a link to nothing", [](FileKinds& t) { fs::create_symlink(t.at("gone/x.png"), t.at("out.png")); }, "", false,
       "is a symbolic link to nothing that can be written", [](FileKinds& t) {
         EXPECT_TRUE(fs::is_symlink(t.at("out.png")));
       }},
      {"a FIFO nobody reads", [](FileKinds& t) { ::mkfifo(t.at("out.png").c_str(), 0600); }, "", false,
       "it is a FIFO that nobody read from in 0.2 s",
       [](FileKinds& t) { EXPECT_TRUE(fs::is_fifo(t.at("out.png"))) << "still a FIFO"; }},
      {"a link to a FIFO nobody reads",
       [](FileKinds& t) {
         fs::remove_all(t.at("real.fifo"));
         ::mkfifo(t.at("real.fifo").c_str(), 0600);
         fs::create_symlink(t.at("real.fifo"), t.at("out.png"));
       },
       "", false, "it is a FIFO that nobody read from",
       [](FileKinds& t) {
         EXPECT_TRUE(fs::is_symlink(t.at("out.png")));
         EXPECT_TRUE(fs::is_fifo(t.at("real.fifo")));
       }},
      {"a folder", [](FileKinds& t) { fs::create_directory(t.at("out.png")); }, "", false, "it is a folder",
       [](FileKinds& t) { EXPECT_TRUE(fs::is_directory(t.at("out.png"))); }},
      // Devices of their own (made where the test may make them), so that a fault here never
      // puts a file in the place of the machine's /dev/null.
      {"the null device", [](FileKinds& t) { t.device("out.png", 3); }, "", true, "",
       [](FileKinds& t) { EXPECT_TRUE(fs::is_character_file(t.at("out.png"))); }},
      {"a device that is full", [](FileKinds& t) { t.device("out.png", 7); }, "", false, ": No space left",
       [](FileKinds& t) { EXPECT_TRUE(fs::is_character_file(t.at("out.png"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(at("out.png"));
    c.make(*this);
    if (c.name.find("device") != std::string::npos && !fs::is_character_file(at("out.png"))) continue;
    std::string error;
    const std::string path = c.path.empty() ? at("out.png") : c.path;
    EXPECT_EQ(eng::writeOutputFile(path, "PNG", error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    c.check(*this);
  }
  // A FIFO with a reader gets the bytes, and stays a FIFO.
  fs::remove_all(at("out.png"));
  ASSERT_EQ(::mkfifo(at("out.png").c_str(), 0600), 0);
  std::string got;
  std::thread r = reader("out.png", got);
  std::string error;
  EXPECT_TRUE(eng::writeOutputFile(at("out.png"), "PNG", error)) << error;
  r.join();
  EXPECT_EQ(got, "PNG");
  EXPECT_TRUE(fs::is_fifo(at("out.png")));
}

// The data folder's own files are replaced whole, and only when they are regular files: a
// rename over a link, a FIFO or a folder would put a file in its place.
TEST_F(FileKinds, ADataFileIsReplacedOrDeletedOnlyWhenItIsARegularFile) {
  write("user.txt", "the user's");
  fs::create_symlink(at("user.txt"), at("link.json"));
  ::mkfifo(at("fifo.json").c_str(), 0600);
  fs::create_directory(at("folder.json"));
  for (const char* name : {"link.json", "fifo.json", "folder.json"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(eng::replaceFile(at(name), "new", error));
    EXPECT_NE(error.find("not a file this program wrote"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(eng::removeFile(at(name), error));
    EXPECT_NE(error.find("not a file this program wrote"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_symlink(at("link.json")));
  EXPECT_EQ(testing_support::fileBytes(at("user.txt")), "the user's");
  EXPECT_TRUE(fs::is_fifo(at("fifo.json")));
  EXPECT_TRUE(fs::is_directory(at("folder.json")));
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".new-"), std::string::npos) << "no copy left: " << entry.path();
}

// A stream (play's record): a FIFO waits for its reader only so long; a device takes it.
TEST_F(FileKinds, AnOutputStreamWaitsForAFifosReaderOnlyUntilItsDeadline) {
  ASSERT_EQ(::mkfifo(at("record.txt").c_str(), 0600), 0);
  std::string why;
  EXPECT_EQ(eng::openOutputStream(at("record.txt"), why), -1);
  EXPECT_EQ(why, "it is a FIFO that nobody read from in 0.2 s");
  std::string got;
  std::thread r = reader("record.txt", got);
  int fd = eng::openOutputStream(at("record.txt"), why);
  ASSERT_GE(fd, 0) << why;
  EXPECT_EQ(::write(fd, "frames 2\n", 9), 9);
  ::close(fd);
  r.join();
  EXPECT_EQ(got, "frames 2\n");
  device("null", 3);
  if (fs::is_character_file(at("null"))) {
    fd = eng::openOutputStream(at("null"), why);
    EXPECT_GE(fd, 0) << why;
    if (fd >= 0) ::close(fd);
  }
  fs::create_directory(at("folder"));
  EXPECT_EQ(eng::openOutputStream(at("folder"), why), -1);
  EXPECT_EQ(why, "it is a folder");
}

// A whole file read (a script, an include, a fed file): a FIFO nobody writes to ends in an
// error at the deadline; one whose writer comes is read to its end.
TEST_F(FileKinds, AWholeFileFromAFifoIsReadWhenItsWriterComesAndRefusedWhenNoneDoes) {
  ASSERT_EQ(::mkfifo(at("script.txt").c_str(), 0600), 0);
  eng::ReadProblem problem;
  EXPECT_FALSE(eng::readWhole(at("script.txt"), 1000, problem));
  EXPECT_EQ(problem.kind, eng::ReadProblem::Silent);
  std::string error;
  EXPECT_FALSE(eng::readFile(at("script.txt"), 1000, error));
  EXPECT_EQ(error, "cannot read " + at("script.txt") + ": it is a FIFO that nothing was written to in 0.2 s");
  std::thread writer([path = at("script.txt")] { std::ofstream(path) << "wait 1\n"; });
  auto text = eng::readWhole(at("script.txt"), 1000, problem);
  writer.join();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "wait 1\n");
  EXPECT_FALSE(eng::readWhole(dir, 1000, problem));
  EXPECT_EQ(problem.kind, eng::ReadProblem::Folder);
}

}  // namespace
