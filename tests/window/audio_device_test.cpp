// The window's sound on a device: SDL's disk driver stands in for a sound card, and the file it
// writes holds what the window played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the window program as a separate process with SDL's disk audio driver, then reads the
// recorded file and looks for its loudest sample. It skips itself when the program's path, the
// built program or a display is missing.
TEST(WindowSound, PlaysTheMenuThemeOnTheAudioDevice) {
  const char* bin = std::getenv("WATERPARK_BIN");
  if (!bin) GTEST_SKIP() << "WATERPARK_BIN is set by CTest";
  const std::string program = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
  if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the window program is not built here";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display server (CI runs these under xvfb-run)";
  std::string pattern = (std::filesystem::temp_directory_path() / "waterpark-sound-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so the string holds the real directory name
  // afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern, raw = dir + "/audio.raw";
  const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "' '" + program +
                              "' --fresh --screenshot '" + dir + "/menu.png' --at 3.5 >'" + dir + "/log' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  // The recording is already in memory, and the error code keeps a failed clean-up from throwing.
  std::filesystem::remove_all(dir, ec);
  ASSERT_GE(bytes.size(), 4096u) << "the device was fed";
  int loudest = 0;
  // Reads two bytes as one signed 16-bit sample; the bound leaves out an odd last byte.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  }
  // 500 is about 1.5 percent of the 16-bit full scale of 32767.
  EXPECT_GT(loudest, 500) << "and not with silence";
}

}  // namespace
