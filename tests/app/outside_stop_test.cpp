// The program hindered from outside, as a user's shell does it: output that cannot be written,
// stop signals it was started ignoring, a reader that goes away, a stop sent to the window's
// wrapper.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "support/fixtures.h"

namespace {

using app_test::runChild;

// A full disk under standard output or the record: exit status 2 and a line saying so.
TEST(OutputThatCannotBeWritten, IsAFailedRunWithALine) {
  const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
  if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
  auto tour = runChild("/bin/sh", {"-c", "exec \"$0\" tour >/dev/full", bin});
  EXPECT_EQ(tour.status, 2) << tour.err;
  EXPECT_NE(tour.err.find("waterpark: writing to standard output failed"), std::string::npos) << tour.err;
  auto record = runChild(bin, {"--fresh", "play", "--record", "/dev/full"}, "frames 2\nquit\n");
  EXPECT_EQ(record.status, 2) << record.err;
  EXPECT_NE(record.err.find("waterpark: writing the record file /dev/full failed"), std::string::npos) << record.err;
}


// A session of play from a pipe with TMPDIR in `tmp`, started with `ignored` ignored (as nohup
// starts it), once its fresh run's folder is there.
app_test::Started startPlay(const std::string& bin, const std::string& tmp, const std::vector<std::string>& args,
                            int ignored = 0) {
  app_test::Started s = app_test::startChild(bin, args, tmp, ignored);
  if (s.pid > 0) app_test::waitForChange(tmp, IN_CREATE, [&] { return !std::filesystem::is_empty(tmp); });
  return s;
}

// A stop signal the run was started ignoring (nohup's SIGHUP; SIGINT for a job started in the
// background by a shell) stays ignored: the session goes on to its end and cleans its folder.
TEST(StopSignals, OneTheRunWasStartedIgnoringStaysIgnored) {
  const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
  if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    app_test::ScratchDir tmp;
    app_test::Started s = startPlay(bin, tmp.path(), {"--fresh", "play"}, sig);
    ASSERT_GT(s.pid, 0);
    kill(s.pid, sig);
    // Long enough for a signal that was not ignored to have ended the session first.
    const std::string more = "frames 600\nquit\n";
    EXPECT_EQ(write(s.in, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    close(s.in);
    int status = 0;
    waitpid(s.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
  }
}

// A reader that goes away (waterpark tour | head -c 1) ends the run by SIGPIPE, as the other stop
// signals do, and its fresh folder goes with it.
TEST(StopSignals, AReaderThatGoesAwayEndsTheRunAndItsFolderGoes) {
  const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
  if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
  for (const char* job : {"tour", "--fresh play"}) {
    SCOPED_TRACE(job);
    app_test::ScratchDir tmp;
    auto r = runChild("/bin/sh", {"-c", "TMPDIR=\"$1\" \"$0\" $2 < /dev/zero | head -c 1 >/dev/null; echo $?", bin,
                                  tmp.path(), job});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the run's folder is left behind";
  }
}

// `waterpark window` hands a stop on to the window program and waits for it: the window ends
// its run as it would on its own, and the wrapper ends with it. Here a stand-in for the window
// says which signal it got.
TEST(StopSignals, TheWindowWrapperHandsAStopOnAndWaitsForTheWindow) {
  const std::string bin = testing_support::ctestSetting("WATERPARK_BIN");
  if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    app_test::ScratchDir dir;
    const std::string wrapper = dir.file("waterpark");
    std::filesystem::copy_file(bin, wrapper);
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    dir.write("waterpark-window",
              "#!/bin/sh\n"
              "d=$(dirname \"$0\")\n"
              "sleep 1000 & p=$!\n"
              "trap 'kill $p; echo TERM > \"$d/got\"; exit 7' TERM\n"
              "trap 'kill $p; echo HUP > \"$d/got\"; exit 8' HUP\n"
              "trap 'kill $p; echo INT > \"$d/got\"; exit 9' INT\n"
              "echo $$ $p > \"$d/started.new\"; mv \"$d/started.new\" \"$d/started\"\n"
              "wait $p\n");
    std::filesystem::permissions(dir.file("waterpark-window"), std::filesystem::perms::owner_all);
    app_test::Started s = app_test::startChild(wrapper, {"window", "--fresh"});
    ASSERT_GT(s.pid, 0);
    close(s.in);
    app_test::waitForChange(dir.path(), IN_MOVED_TO, [&] { return std::filesystem::exists(dir.file("started")); });
    kill(s.pid, sig);
    int status = 0;
    waitpid(s.pid, &status, 0);
    const int expected = sig == SIGTERM ? 7 : sig == SIGHUP ? 8 : 9;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected) << "status " << status;
    EXPECT_EQ(app_test::readFile(dir.file("got")), std::string(sig == SIGTERM ? "TERM" : sig == SIGHUP ? "HUP" : "INT") + "\n");
    // Whatever happened, no stand-in (nor its sleep) is left running.
    std::istringstream left(app_test::readFile(dir.file("started")));
    for (pid_t p; left >> p;) kill(p, SIGKILL);
  }
}

}  // namespace
