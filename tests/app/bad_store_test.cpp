// Bad stores and hostile command lines, through the built program as a user would meet them:
// each either plays on from a store it can save to (moving an unreadable file aside) or stops
// at once with exit status 2 and a line saying what is wrong; none crashes or loses a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "child.h"
#include "support/fixtures.h"
#include "commands.h"
#include "engine/data_dir.h"
#include "program.h"
#include "scenes.h"

namespace fs = std::filesystem;

namespace {

// A valid store file of the game with some progress in it, made by the program itself.
void makeStore(const std::string& bin, const std::string& dataDir) {
  app_test::ScratchDir s;
  s.write("walk.txt", "wait 3.5\npress PlayButton\nwait 4.5\npress CharacterButton3\n");
  ASSERT_EQ(app_test::runChild(bin, {"--data-dir", dataDir, "run", s.file("walk.txt")}).status, 0);
  // Folded into the main file, so that bytes of the file itself are what the cases damage.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(eng::storePathIn(dataDir).c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void sql(const std::string& file, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void writeBytes(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

class BadStores : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = testing_support::ctestSetting("WATERPARK_BIN");
    if (bin.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN");
    // The cases run as an unprivileged user when the tests run as root, who may write anything.
    ::chmod(dir.path().c_str(), 0777);
    dir.write("one.txt", "frames 1\n");
    ::chmod(dir.file("one.txt").c_str(), 0644);
  }
  app_test::ChildResult program(std::vector<std::string> args) {
    if (::geteuid() != 0) return app_test::runChild(bin, args);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", bin});
    return app_test::runChild("/usr/bin/setpriv", args);
  }
  std::string bin;
  app_test::ScratchDir dir;
};

TEST_F(BadStores, AnUnreadableStoreIsMovedAsideAndAnUnwritableOneStopsTheRun) {
  struct Case {
    std::string name;
    std::function<void(const std::string& data, const std::string& file)> make;
    int status;
    std::string says;  // on standard error, or in the log for status 0 ("" for nothing at all)
    bool movedAside;
  };
  const std::string& b = bin;
  const std::vector<Case> cases = {
      {"zero-length file", [](auto&, auto& f) { writeBytes(f, ""); }, 0, "", false},
      {"random bytes",
       [](auto&, auto& f) {
         std::string bytes;
         for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
         writeBytes(f, bytes);
       },
       0, "moved it to", true},
      {"truncated file",
       [&b](auto& d, auto& f) {
         makeStore(b, d);
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       0, "moved it to", true},
      {"another schema",
       [](auto&, auto& f) { sql(f, "CREATE TABLE kv (k INTEGER, v BLOB); INSERT INTO kv VALUES (1, x'00');"); }, 0,
       "moved it to", true},
      {"a folder in the store's place", [](auto&, auto& f) { fs::create_directory(f); }, 0, "moved it to", true},
      // Neither is a file a store is kept in: refused before SQLite waits on the FIFO for ever
      // or writes progress into the device.
      {"a FIFO in the store's place", [](auto&, auto& f) { ::mkfifo(f.c_str(), 0666); }, 2, "is a FIFO", false},
      {"a link to a device", [](auto&, auto& f) { fs::create_symlink("/dev/null", f); }, 2, "is a device", false},
      {"a FIFO in its log's place", [](auto&, auto& f) { ::mkfifo((f + "-wal").c_str(), 0666); }, 2, "is a FIFO",
       false},
      {"read-only file",
       [&b](auto& d, auto& f) {
         makeStore(b, d);
         ::chmod(f.c_str(), 0444);
       },
       2, "cannot write store file", false},
      {"a format this SQLite may only read",
       [&b](auto& d, auto& f) {
         makeStore(b, d);
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(18);
         io.put('\x03');  // file-format write version
       },
       2, "cannot write store file", false},
      {"read-only folder",
       [&b](auto& d, auto&) {
         makeStore(b, d);
         ::chmod(d.c_str(), 0555);
       },
       2, "cannot use data folder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = dir.file("data-" + std::to_string(&c - cases.data()));
    fs::create_directory(data);
    const std::string file = eng::storePathIn(data);
    c.make(data, file);
    if (HasFatalFailure()) return;
    ::chmod(data.c_str(), fs::is_directory(file) || c.name != "read-only folder" ? 0777 : 0555);
    if (fs::exists(file) && c.name != "read-only file") ::chmod(file.c_str(), fs::is_directory(file) ? 0777 : 0666);
    const std::string before = fs::is_regular_file(file) ? app_test::readFile(file) : "";

    for (const char* job : {"run", "tour", "play"}) {
      SCOPED_TRACE(job);
      std::vector<std::string> args = {"--data-dir", data, job};
      if (std::string(job) == "run") args.push_back(dir.file("one.txt"));
      if (c.status == 0 && std::string(job) != "run") continue;  // the tour refuses a folder with progress
      app_test::ChildResult r = program(args);
      EXPECT_EQ(r.status, c.status) << r.err << r.out.substr(0, 2000);
      if (c.status != 0) {
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.status == 2 && c.name == "read-only folder" ? data : file), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("MainMenu"), std::string::npos) << "the game did not start";
      } else if (c.says.empty()) {
        EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
      } else {
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
      }
    }
    EXPECT_EQ(fs::exists(file + ".corrupt-1"), c.movedAside);
    // (A database of another shape is switched to the store's journal mode before its table is
    // found not to fit; its rows are untouched.)
    if (c.movedAside && fs::is_regular_file(file + ".corrupt-1") && c.name != "another schema") {
      EXPECT_EQ(app_test::readFile(file + ".corrupt-1"), before);
    }
    if (!c.movedAside && !before.empty()) {
      EXPECT_EQ(app_test::readFile(file), before) << "nothing written to it";
    }
    ::chmod(data.c_str(), 0777);
  }
}

TEST_F(BadStores, HostileDataFolderFlagsAreErrors) {
  dir.write("file", "keep");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--data-dir", "", "run", dir.file("one.txt")}, "--data-dir"},
      {{"tour", "--data-dir", ""}, "--data-dir"},
      {{"--data-dir", dir.file("file"), "run", dir.file("one.txt")}, "it is not a folder"},
      {{"--data-dir", dir.file("file") + "/below", "tour"}, "it cannot be made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    app_test::ChildResult r = app_test::runChild(bin, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(app_test::readFile(dir.file("file")), "keep");
}

// A disk that fills up half-way through a run: every press still counts in the run, each lost
// write is an error line, and the run ends with exit status 2 and a line saying so.
TEST(FailedWrites, FailTheRunAndKeepTheirValuesForTheRestOfIt) {
  app_test::ScratchDir dir;
  std::string script;
  for (int i = 0; i < 40; ++i) script += "press GoButton\n";
  script += "expect key Presses 40\n";
  dir.write("presses.txt", script);
  const std::string data = dir.file("data");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Files may grow to 48 KiB: room to open the store and for a few commits in its log.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{48 * 1024, 48 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::string> args = {"waterpark", "--data-dir", data, "run", dir.file("presses.txt")};
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ofstream out(dir.file("out.txt")), err(dir.file("err.txt"));
    int status = app::runProgram(static_cast<int>(argv.size()), argv.data(),
                                 app::ProgramIo{in, out, err, false, app_test::menuScenes});
    out.flush();
    err.flush();
    ::_exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const std::string out = app_test::readFile(dir.file("out.txt")), err = app_test::readFile(dir.file("err.txt"));
  EXPECT_EQ(WEXITSTATUS(status), app::kExitError) << out << err;
  EXPECT_NE(out.find("GO 40"), std::string::npos) << "the run played on";
  EXPECT_NE(out.find("could not save key Presses"), std::string::npos) << out.substr(0, 3000);
  EXPECT_NE(err.find("failed"), std::string::npos) << err;
  EXPECT_EQ(err.find("expected"), std::string::npos) << "the values stayed in memory: " << err;
}

}  // namespace
