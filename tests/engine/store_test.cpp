/*
 * Exercises the key-value store through its public calls, both on a file in the test folder and in
 * memory. The fixture supplies the folder, the file path and the list of reported errors. The
 * usual pattern is to write in an inner block, let the end of the block close the store, and open
 * the same path again, so that what is read comes from disk. Damaged files are made by editing
 * bytes while no store is open. Later tests use the installed store, the data folder setting and
 * environment variables, which outlive a single test and are therefore reset before it ends.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <variant>

#include "engine/behaviour.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& p, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes it,
  // so a caller can open or read the file straight away.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class StoreTest : public ::testing::Test, protected testing_support::StoreFolder {
 protected:
  StoreTest() : StoreFolder("store_test") {}
};

TEST_F(StoreTest, FreshStoreReadsDefaults) {
  // Both stores live in the loop's initializer list, so the file store is already open while the
  // in-memory one is checked.
  for (auto& s : {eng::Store::inMemory(), eng::Store::open(file)}) {
    EXPECT_EQ(s->getInt("Cash"), 0);
    EXPECT_EQ(s->getInt("SelectedCharacter"), 0);
    EXPECT_EQ(s->getInt("Kid3Skin1"), 0);
    EXPECT_EQ(s->getInt("ModeNo", 13), 13);
    EXPECT_EQ(s->getFloat("sound", 0.75f), 0.75f);
    EXPECT_EQ(s->getString("a", "none"), "none");
    EXPECT_FALSE(s->has("Cash"));
    EXPECT_TRUE(s->all().empty());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreTest, ValuesReadBackInTheRunAndAfterReopen) {
  struct Case {
    std::string key;
    std::variant<int, float, std::string> value;
    std::string text;  // as all() shows it
  };
  const std::vector<Case> cases = {
      {"Cash", 1234, "1234"},
      {"Low", INT_MIN, "-2147483648"},
      {"High", INT_MAX, "2147483647"},
      {"sound", 0.1f, "0.1"},
      {"Tiny", 1e-45f, "1e-45"},
      {"Huge", INFINITY, "inf"},
      {"a", std::string("rewarded ad is called"), "rewarded ad is called"},
      {"Empty", std::string(), ""},
      {"Quote's", std::string("x'); DROP TABLE kv; --"), "x'); DROP TABLE kv; --"},
      {"Nul", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"Kid0Skin0", 1, "1"},
  };
  // The variant holds one alternative, so exactly one of the three setters runs.
  auto write = [](eng::Store& s, const Case& c) {
    if (auto* i = std::get_if<int>(&c.value)) s.setInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) s.setFloat(c.key, *f);
    if (auto* t = std::get_if<std::string>(&c.value)) s.setString(c.key, *t);
  };
  // The defaults passed here (-7, -7.0f, "def") differ from every value in the table, so a lost
  // key cannot pass by falling back to its default. This matters most for Empty, whose stored ""
  // must not be taken for a missing value.
  auto check = [](eng::Store& s, const Case& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(s.has(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
      EXPECT_EQ(s.getInt(c.key, -7), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
      EXPECT_EQ(s.getFloat(c.key, -7.0f), *f);
    } else {
      EXPECT_EQ(s.getString(c.key, "def"), std::get<std::string>(c.value));
    }
  };

  {
    auto s = eng::Store::open(file);
    EXPECT_EQ(s->path(), file);
    s->setInt("Cash", 5);  // overwritten below: the last write wins
    for (const auto& c : cases) write(*s, c);
    for (const auto& c : cases) check(*s, c);
  }
  // The block above closed the first store, so this round reads what reached the file.
  auto s = eng::Store::open(file);
  for (const auto& c : cases) check(*s, c);

  // Indexed by value.index(), so the order must match the alternatives of Case::value: int is 0,
  // float 1, string 2.
  static constexpr const char* kTypeNames[] = {"int", "float", "string"};
  std::vector<eng::Store::Entry> all = s->all();
  // Eleven cases give eleven entries although Cash was written twice: an overwrite replaces the
  // row.
  ASSERT_EQ(all.size(), cases.size());
  // Strictly ascending also rules out duplicate keys. The comparison is by bytes, so capitals come
  // first: "Tiny" before "a" before "sound".
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].key, all[i].key);
  for (const auto& c : cases) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == c.key; });
    ASSERT_NE(it, all.end()) << c.key;
    EXPECT_EQ(it->type, kTypeNames[c.value.index()]) << c.key;
    EXPECT_EQ(it->value, c.text) << c.key;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreTest, EachKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  {
    auto s = eng::Store::open(file);
    s->setInt("Cash", 5);
    // A getter of another type does not convert: the stored 5 reads as the default, neither as 5.0
    // nor as "5".
    EXPECT_EQ(s->getFloat("Cash", -1.0f), -1.0f);
    EXPECT_EQ(s->getString("Cash", "d"), "d");
    // Writing another type replaces both the value and its type, so from here on the int getter
    // falls back to its default.
    s->setFloat("Cash", 2.5f);
    EXPECT_EQ(s->getInt("Cash", 7), 7);
    EXPECT_EQ(s->getFloat("Cash"), 2.5f);
  }
  auto s = eng::Store::open(file);
  EXPECT_EQ(s->getInt("Cash", 7), 7);
  EXPECT_EQ(s->getFloat("Cash"), 2.5f);
  ASSERT_EQ(s->all().size(), 1u);
  EXPECT_EQ(s->all()[0].type, "float");
}

// Also in a folder that goes with the run, whose store never waits for the disk.
TEST_F(StoreTest, WriteSurvivesKillingTheProcessRightAfterItReturns) {
  struct NoDataFolderAfter {
    ~NoDataFolderAfter() { eng::setDataFolder(""); }
  } noDataFolderAfter;  // also when a check below ends the test early
  for (eng::Lasting lasting : {eng::Lasting::BeyondTheRun, eng::Lasting::ThisRunOnly}) {
    SCOPED_TRACE(lasting == eng::Lasting::ThisRunOnly ? "this run only" : "beyond the run");
    // The second round must not find the first round's Cash, or it would pass without its own
    // write.
    fs::remove(file);
    eng::setDataFolder(dir, lasting);
    // The parent holds no open store here, and the child opens its own after the fork. SQLite
    // connections must not be carried across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto s = eng::Store::open(file);
      // The kill follows at once, so no destructor runs and the store never gets the chance to
      // close and tidy its log.
      s->setInt("Cash", 1234);
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Separates a death by SIGKILL from an ordinary exit, for example the child's fallback exit
    // code 1.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The write still sits in the log, not yet folded into the file: reopening has to recover it.
    EXPECT_TRUE(fs::exists(file + "-wal"));

    auto s = eng::Store::open(file);
    EXPECT_EQ(s->getInt("Cash"), 1234);
    EXPECT_TRUE(errors.empty());
    // Closed before its side files are deleted, so they are not pulled away from under an open
    // database. Removing a file that is already gone just returns false.
    s.reset();
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
  }
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndAFreshStoreIsUsed) {
  // One way to spoil the store's file. make gets the path and leaves the damaged file there, with
  // no store open on it.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    int alreadyMoved;  // earlier "<path>.corrupt-<N>" files that must stay untouched
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const std::string& p) {
         std::string bytes;
         // The first bytes are 11, 48 and 85. As 37 is odd, the sequence runs through all 256 byte
         // values before it repeats, so the content is fixed from run to run.
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
         writeFile(p, bytes);
         // The log must move along with its file: left behind, it would lie next to the fresh
         // store's file under the name that store uses for its own log.
         writeFile(p + "-wal", "stale log of the damaged file");
       },
       0},
      {"damaged table page",
       [](const std::string& p) {
         {
           // 300 rows make the file larger than three 4096-byte blocks, which is checked below.
           // The block's end closes the store before the bytes are read.
           auto s = eng::Store::open(p);
           for (int i = 0; i < 300; ++i) s->setInt("Key" + std::to_string(i), i);
         }
         std::string bytes = testing_support::fileBytes(p);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 8191 and leaves the first block with the file header intact,
         // so the file still looks like a database at its start.
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xab');
         writeFile(p, bytes);
       },
       2},
      {"key index that disagrees with its rows",
       [](const std::string& p) {
         {
           auto s = eng::Store::open(p);
           s->setString("Kid0", "lots");
           s->setInt("Sound", 1);
         }
         // The index entry of row Kid0 renamed to Cash, still in order: the pages themselves are
         // sound, but a write of Cash would land on Kid0's row and be gone on the next open.
         std::string bytes = testing_support::fileBytes(p);
         // The key is stored twice, in the row and in the index. The last occurrence is taken as
         // the index entry, and the check below makes sure that an earlier one exists.
         const auto entry = bytes.rfind("Kid0");
         ASSERT_NE(entry, std::string::npos);
         ASSERT_NE(bytes.find("Kid0"), entry) << "the row and its index entry";
         // Both names have four letters, so no offset in the page shifts, and Cash sorts before
         // Sound just as Kid0 did.
         bytes.replace(entry, 4, "Cash");
         writeFile(p, bytes);
       },
       0},
      {"foreign table of the same name",
       [](const std::string& p) {
         // The donor store is built under another name, so the tested path receives nothing but
         // the edited bytes.
         std::string scratch = p + ".scratch";
         {
           auto s = eng::Store::open(scratch);
           s->setInt("Cash", 1);
         }
         // A file made by something else: rename our columns away so the shape no longer fits.
         std::string bytes = testing_support::fileBytes(scratch);
         const auto table = bytes.find("CREATE TABLE kv (");
         ASSERT_NE(table, std::string::npos);
         for (const char* col : {"type TEXT", "value TEXT"}) {
           auto at = bytes.find(col, table);
           ASSERT_NE(at, std::string::npos);
           // "type" becomes "Xype" and "value" becomes "Xalue". The length stays the same, so the
           // file remains well formed and just the column names are wrong.
           bytes[at] = 'X';
         }
         writeFile(p, bytes);
         fs::remove(scratch);
       },
       1},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case: files moved aside by the case before would otherwise shift
    // the expected number.
    fs::remove_all(dir);
    fs::create_directory(dir);
    errors.clear();
    c.make(file);
    // An ASSERT inside make returns from that lambda alone, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    for (int n = 1; n <= c.alreadyMoved; ++n) writeFile(file + ".corrupt-" + std::to_string(n), "older");
    // Read before the store is opened, because opening moves the file away.
    const std::string original = testing_support::fileBytes(file);
    const bool hadLog = fs::exists(file + "-wal");
    // The first free number is expected: with corrupt-1 and corrupt-2 present, the file goes to
    // corrupt-3.
    const std::string dest = file + ".corrupt-" + std::to_string(c.alreadyMoved + 1);

    {
      auto s = eng::Store::open(file);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(dest), std::string::npos) << errors[0];
      EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
      EXPECT_EQ(testing_support::fileBytes(dest), original);
      if (hadLog) {
        EXPECT_EQ(testing_support::fileBytes(dest + "-wal"), "stale log of the damaged file");
      }
      for (int n = 1; n <= c.alreadyMoved; ++n) EXPECT_EQ(testing_support::fileBytes(file + ".corrupt-" + std::to_string(n)), "older");

      EXPECT_EQ(s->getInt("Cash"), 0);
      EXPECT_TRUE(s->all().empty());
      s->setInt("Cash", 40);
    }
    auto s = eng::Store::open(file);
    EXPECT_EQ(s->getInt("Cash"), 40);
    // The list was not cleared in between, so still one error means the second open found a sound
    // file and reported nothing.
    EXPECT_EQ(errors.size(), 1u);
  }
}

TEST_F(StoreTest, FileThatCannotBeCreatedLeavesAWorkingInMemoryStore) {
  const std::string missing = dir + "/no/such/folder/progress.db";
  auto s = eng::Store::open(missing);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(missing), std::string::npos) << errors[0];
  s->setInt("Cash", 9);
  EXPECT_EQ(s->getInt("Cash"), 9);
  // Opening must not create the missing parent folders on its own.
  EXPECT_FALSE(fs::exists(dir + "/no"));
}

TEST_F(StoreTest, InstalledStoreIsTheOneGameCodeUses) {
  eng::installStore(eng::Store::open(file));
  EXPECT_EQ(eng::store().path(), file);
  eng::store().setInt("Cash", 77);
  // Replaces the file store, so code that runs after this test no longer writes to its file.
  eng::installStore(eng::Store::inMemory());
  EXPECT_EQ(eng::store().getInt("Cash"), 0);
  EXPECT_EQ(eng::Store::open(file)->getInt("Cash"), 77);
}

// Game code reaches the store only through eng::store(), from whichever scene is loaded.
class CashWriter : public eng::Behaviour {
 public:
  void whenStarted() override { eng::store().setInt("Cash", 35); }
};
class CashReader : public eng::Behaviour {
 public:
  // Static, because the component belongs to a scene while the test reads the result through the
  // class. -1 stands for not run yet or key missing, and 0 would be a real value.
  static inline int seen = -1;
  void whenCreated() override { seen = eng::store().getInt("Cash", -1); }
};

TEST_F(StoreTest, AWriteInOneSceneIsReadInTheNextWithoutASave) {
  eng::installStore(eng::Store::open(file));
  // The static keeps its value between runs in one process, for instance when the test is
  // repeated.
  CashReader::seen = -1;
  {
    eng::Engine e;
    e.addScene("Shop", [](eng::Engine& en) { en.create("Till").add<CashWriter>(); });
    e.addScene("Park", [](eng::Engine& en) { en.create("Gate").add<CashReader>(); });
    e.loadSceneNow("Shop");
    e.step();
    // The scene change is expected to be complete after the step that follows, which is why the
    // scene's name is asserted before the value.
    e.loadScene("Park");
    e.step();
    ASSERT_EQ(e.sceneName(), "Park");
    EXPECT_EQ(CashReader::seen, 35);
    // On disk too, as the next start of the game finds it.
    EXPECT_EQ(eng::Store::open(file)->getInt("Cash"), 35);
  }
  eng::installStore(eng::Store::inMemory());
  EXPECT_TRUE(errors.empty());
}

// Sets environment variables for one scope and puts the previous values back.
class EnvScope {
 public:
  void set(const char* name, const std::optional<std::string>& value) {
    // Just the first set of a name saves the old value. A second set would otherwise save the
    // test's own value as the original.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string, because the pointer from getenv may become invalid once the variable
      // is changed. An empty optional records that the variable was not set, which differs from
      // being set to "".
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(StoreTest, DataDirComesFromFlagThenEnvironmentThenXdgThenHome) {
  using Opt = std::optional<std::string>;
  struct Case {
    const char* name;
    std::string flag;
    // No value means the variable is unset, and "" means it is set but empty. Both must fall
    // through to the next source.
    Opt own, xdg;
    std::string expected;  // relative to the test folder
  };
  const std::vector<Case> cases = {
      {"flag first", "flag/deep/er", "own", "xdg", "flag/deep/er"},
      {"own variable next", "", "own", "xdg", "own"},
      {"empty variable is unset", "", "", "xdg", "xdg/waterpark"},
      {"xdg data home", "", std::nullopt, "xdg", "xdg/waterpark"},
      {"relative xdg is ignored", "", std::nullopt, "relative", "home/.local/share/waterpark"},
      {"home last", "", std::nullopt, std::nullopt, "home/.local/share/waterpark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto inDir = [&](const std::string& p) { return dir + "/" + p; };
    EnvScope env;
    // The empty string is passed on as it is. Put through inDir it would become the test folder
    // plus a slash, a usable path, and the case would test nothing.
    env.set("WATERPARK_DATA_DIR", c.own && !c.own->empty() ? Opt(inDir(*c.own)) : c.own);
    env.set("XDG_DATA_HOME", !c.xdg ? c.xdg : *c.xdg == "relative" ? Opt("relative") : Opt(inDir(*c.xdg)));
    env.set("HOME", inDir("home"));

    const std::string got = eng::resolveDataDir(c.flag.empty() ? "" : inDir(c.flag));
    EXPECT_EQ(got, inDir(c.expected));
    // The folder was emptied after the previous case, so the directory was created by this call,
    // including all three levels of "flag/deep/er".
    EXPECT_TRUE(fs::is_directory(got));
    EXPECT_EQ(eng::storePathIn(got), got + "/progress.db");
    fs::remove_all(dir);
    fs::create_directory(dir);
  }
  // The ignored relative path must not have been created in the working directory either.
  EXPECT_FALSE(fs::exists("relative"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
