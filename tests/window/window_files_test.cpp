// The window program's files under a display server: a screenshot replaces only a regular file
// (a link stays a link, a FIFO gets the picture or, with no reader, an error at its deadline),
// and a script's includes are found beside the script, as `waterpark run` finds them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

bool isPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

extern "C" char** environ;

struct Ran {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string err;
};

class WindowFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
    if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
    program = (fs::path(bin).parent_path() / "waterpark-window").string();
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the window program is not built here";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display server (CI runs these under xvfb-run)";
    ::setenv("WATERPARK_FIFO_WAIT_MS", "1000", 1);
    std::string pattern = (fs::temp_directory_path() / "waterpark-window-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    ::unsetenv("WATERPARK_FIFO_WAIT_MS");
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
  std::string file(const std::string& name) const { return folder + "/" + name; }
  void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
  // The window program with a screenshot to `to`, its standard error kept.
  Ran shoot(const std::string& to, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{program, "--fresh", "--width", "320", "--height", "180"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--screenshot", to});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = file("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    Ran r;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.err = testing_support::fileBytes(err);
    return r;
  }
  std::string program, folder;
};

// An include in the window's --script is found in the script's folder, wherever the window
// was started from.
TEST_F(WindowFiles, AnIncludeInTheScriptIsFoundBesideTheScript) {
  fs::create_directory(file("scripts"));
  write("scripts/outer.txt", "wait 0.1\ninclude inner.txt\n");
  write("scripts/inner.txt", "wait 0.1\n");
  ASSERT_FALSE(fs::exists("inner.txt")) << "not found in the folder the test runs in by chance";
  auto r = shoot(file("shot.png"), {"--script", file("scripts/outer.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isPng(testing_support::fileBytes(file("shot.png"))));
}

TEST_F(WindowFiles, AScreenshotReplacesOnlyARegularFile) {
  // Through a link, the file it points to gets the picture and the link stays.
  write("real.png", "an older picture");
  fs::create_symlink(file("real.png"), file("link.png"));
  auto r = shoot(file("link.png"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(file("link.png")));
  EXPECT_TRUE(isPng(testing_support::fileBytes(file("real.png"))));

  // A FIFO with a reader gets the picture, and stays a FIFO; with none, an error at the deadline.
  ASSERT_EQ(::mkfifo(file("pipe.png").c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = testing_support::fileBytes(file("pipe.png")); });
  r = shoot(file("pipe.png"));
  // Should the window have failed before writing, the reader still waits for a writer: an end.
  if (int fd = ::open(file("pipe.png").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isPng(got));
  EXPECT_TRUE(fs::is_fifo(file("pipe.png")));
  r = shoot(file("pipe.png"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write " + file("pipe.png") + ": it is a FIFO that nobody read from in 1 s"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_fifo(file("pipe.png")));

  // A device that is full (one of the test's own, where it may make one): exit status 2, and
  // the device is still there.
  if (::mknod(file("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
    r = shoot(file("full"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_character_file(file("full")));
  }
}

}  // namespace
