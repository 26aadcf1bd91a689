// The window program under a display server (CI runs this under Xvfb with Mesa's software
// OpenGL): the pictures it writes show the menu, the character selection that a click on the
// play button reaches, and the park, which moves from one second to the next.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool operator==(const Picture&) const = default;
};

Picture readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

size_t colours(const Picture& p) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < p.rgba.size() && seen.size() < 1000; i += 4)
    seen.insert(uint32_t{p.rgba[i]} << 16 | uint32_t{p.rgba[i + 1]} << 8 | p.rgba[i + 2]);
  return seen.size();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("WATERPARK_BIN");
    const char* scripts = std::getenv("WATERPARK_SCRIPTS");
    if (!bin || !scripts) GTEST_SKIP() << "WATERPARK_BIN and WATERPARK_SCRIPTS are set by CTest";
    program = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the window program is not built here";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display server (CI runs these under xvfb-run)";
    this->scripts = scripts;
    std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  // Runs the window program on a fresh store; the picture it wrote, or an empty one.
  Picture shot(const std::string& name, const std::string& script, const std::string& at) {
    const std::string file = dir + "/" + name + ".png";
    std::string command = "'" + program + "' --fresh --screenshot '" + file + "' --at " + at;
    if (!script.empty()) command += " --script '" + scripts + "/" + script + "'";
    command += " >'" + dir + "/" + name + ".log' 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return readPng(file);
  }
  std::string program, scripts, dir;
};

TEST_F(Window, MenuSelectionAndParkArePicturesOfTheWindowThatDifferAndTheParkMoves) {
  const Picture menu = shot("menu", "", "3.5");
  // The script clicks where the play button shows and expects the character selection.
  const Picture selection = shot("selection", "click_play.txt", "0.5");
  const Picture park = shot("park", "to_the_park.txt", "0");
  const Picture later = shot("park-later", "to_the_park.txt", "1");
  for (const Picture* p : {&menu, &selection, &park, &later}) {
    EXPECT_EQ(p->width, 1280);
    EXPECT_EQ(p->height, 720);
    EXPECT_GT(colours(*p), 8u) << "a picture of one colour (or nearly) shows nothing";
  }
  EXPECT_FALSE(menu == selection);
  EXPECT_FALSE(menu == park);
  EXPECT_FALSE(park == later) << "a second later the rides have moved";
}

}  // namespace
