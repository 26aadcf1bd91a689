// The files a run writes and reads, as a user's shell hands them over: a WAV that cannot be
// written is a failed run and its header always tells what the file holds; a FIFO at the other
// end of nobody never keeps the program waiting; the data folder keeps everything not its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using app_test::runChild;
using app_test::ScratchDir;

// What a WAV file's header says its samples take, against what follows the header.
struct WavSizes {
  uint32_t riff = 0, data = 0;
  uint64_t after = 0;  // bytes behind the 44 of the header
};

WavSizes sizesOf(const std::string& path) {
  const std::string bytes = app_test::readFile(path);
  WavSizes s;
  if (bytes.size() < 44) return s;
  std::memcpy(&s.riff, bytes.data() + 4, 4);
  std::memcpy(&s.data, bytes.data() + 40, 4);
  s.after = bytes.size() - 44;
  return s;
}

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = testing_support::ctestSetting("WATERPARK_BIN");
    if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
    window = (fs::path(bin).parent_path() / "waterpark-window").string();
    // A FIFO's deadline, short for the tests (10 s otherwise).
    ::setenv("WATERPARK_FIFO_WAIT_MS", "200", 1);
  }
  void TearDown() override { ::unsetenv("WATERPARK_FIFO_WAIT_MS"); }
  std::string fifo(const std::string& name) {
    const std::string path = dir.file(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  std::string bin, window;
  ScratchDir dir;
};

// A WAV is written whole and its header again as it grows: only a regular file takes one. A
// device or a FIFO is refused before the run, which would otherwise end with status 0 having
// written nothing (/dev/full) or wait for ever for a reader (a FIFO).
TEST_F(OutputFiles, AWavGoesOnlyToARegularFile) {
  dir.write("s.txt", "wait 0.1\n");
  for (const std::string& path : {std::string("/dev/full"), fifo("sound.wav")}) {
    SCOPED_TRACE(path);
    auto r = runChild(bin, {"--fresh", "--audio-out", path, "run", dir.file("s.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the WAV file " + path + ": it is a"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir.file("sound.wav")));
}

// A disk that fills up during the run (here a file-size limit): exit status 2 and a line, and a
// header that claims only the samples the file holds.
TEST_F(OutputFiles, AWavThatRunsOutOfRoomIsAFailedRunWithAHeaderThatTellsTheTruth) {
  dir.write("s.txt", "wait 3\n");
  const std::string wav = dir.file("sound.wav");
  // ulimit -f counts blocks of 512 bytes here: 100 KiB, a second of the mix holds 188 KiB.
  auto r = runChild("/bin/sh", {"-c", "ulimit -f 200; trap '' XFSZ; exec \"$0\" --fresh --audio-out \"$1\" run \"$2\"",
                                bin, wav, dir.file("s.txt")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("waterpark: the sound of the run was not all written: cannot write " + wav), std::string::npos)
      << r.err;
  const WavSizes s = sizesOf(wav);
  EXPECT_GT(s.after, 0u);
  EXPECT_LT(s.after, 200u * 1024);
  EXPECT_EQ(s.data, s.after);
  EXPECT_EQ(s.riff, s.after + 36);
  EXPECT_EQ(s.data % 4, 0u) << "whole stereo frames";
}

// A run stopped by a signal halfway leaves a WAV whose header holds the samples written so far.
TEST_F(OutputFiles, ARunStoppedBySignalLeavesAWavWhoseHeaderIsRight) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const std::string wav = dir.file("stopped-" + std::to_string(sig) + ".wav");
    app_test::Started child = app_test::startChild(bin, {"--fresh", "--audio-out", wav, "play"});
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(write(child.in, "frames 30\n", 10), 10);
    const uint64_t enough = 44 + 30u * 800 * 4;
    // The folder is watched: the file grows as the frames are mixed.
    app_test::waitForChange(dir.path(), IN_CREATE | IN_MODIFY, [&] {
      std::error_code ec;
      return fs::exists(wav, ec) && fs::file_size(wav, ec) >= enough;
    });
    kill(child.pid, sig);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.in);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    const WavSizes s = sizesOf(wav);
    EXPECT_GE(s.after, 30u * 800 * 4) << "the frames mixed before the signal";
    EXPECT_EQ(s.data, s.after);
    EXPECT_EQ(s.riff, s.after + 36);
  }
}

// A FIFO nobody writes to, where a whole script is read (run, include, the window's --script),
// is an error at its deadline rather than a wait without end.
TEST_F(OutputFiles, AScriptFromAFifoNobodyWritesToIsAnErrorAtItsDeadline) {
  const std::string pipe = fifo("script.txt");
  const std::string says = "it is a FIFO that nothing was written to in 0.2 s";
  auto run = runChild(bin, {"--fresh", "run", pipe});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "waterpark: cannot read script " + pipe + ": " + says + "\n");
  dir.write("outer.txt", "wait 0.1\ninclude script.txt\nwait 0.1\n");
  auto include = runChild(bin, {"--fresh", "run", dir.file("outer.txt")});
  EXPECT_EQ(include.status, 2);
  EXPECT_EQ(include.err, dir.file("outer.txt") + ":2: cannot include script.txt: " + says + "\n");
  if (fs::exists(window)) {
    auto w = runChild(window, {"--fresh", "--script", pipe});
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.err, "waterpark window: cannot read script " + pipe + ": " + says + "\n");
  }
}

// play's record is written as it goes: a FIFO takes it once a reader comes (not waiting for
// ever when none does), and through a link the file it points to does.
TEST_F(OutputFiles, ARecordWaitsForAFifosReaderOnlySoLongAndWritesThroughALink) {
  const std::string pipe = fifo("record.txt");
  auto r = runChild(bin, {"--fresh", "play", "--record", pipe}, "frames 2\nquit\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "waterpark: cannot write the record file " + pipe + ": it is a FIFO that nobody read from in 0.2 s\n");
  dir.write("kept.txt", "old");
  fs::create_symlink(dir.file("kept.txt"), dir.file("link.txt"));
  r = runChild(bin, {"--fresh", "play", "--record", dir.file("link.txt")}, "frames 2\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_NE(app_test::readFile(dir.file("kept.txt")).find("\nframes 2\n"), std::string::npos);
}

// Opening a data folder removes the copies its own interrupted replacements left, as regular
// files, and nothing a user put there that only looks like one.
TEST_F(OutputFiles, OpeningADataFolderRemovesOnlyTheProgramsOwnLeftovers) {
  const std::string data = dir.file("data");
  fs::create_directory(data);
  const std::vector<std::string> ours = {"Vantor_SelfCrossPromo.json.new-Ab3xZ9", "SelfCrossPromo_2.png.new-000000",
                                         "remote_settings.json.new-q1W2e3"};
  const std::vector<std::string> theirs = {"notes.txt.new-backup", "progress.txt.new-abcdef"};
  for (const auto& n : ours) std::ofstream(data + "/" + n) << "a stopped replacement's copy";
  for (const auto& n : theirs) std::ofstream(data + "/" + n) << "the user's";
  fs::create_symlink(data + "/notes.txt.new-backup", data + "/SelfCrossPromo_3.png.new-Lnk123");
  dir.write("s.txt", "wait 0.1\n");
  auto r = runChild(bin, {"--data-dir", data, "run", dir.file("s.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const auto& n : ours) EXPECT_FALSE(fs::exists(data + "/" + n)) << n;
  for (const auto& n : theirs) EXPECT_EQ(app_test::readFile(data + "/" + n), "the user's") << n;
  EXPECT_TRUE(fs::is_symlink(data + "/SelfCrossPromo_3.png.new-Lnk123"));
}

}  // namespace
