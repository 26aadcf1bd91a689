// The store's batches and what it keeps of values of the wrong type.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

class StoreBatch : public ::testing::Test, protected testing_support::StoreFolder {
 protected:
  StoreBatch() : StoreFolder("store_batch") {}
  // Runs `body` on the store in a child process that dies by SIGKILL when `body` returns.
  void killedAfter(const std::function<void(eng::Store&)>& body) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto s = eng::Store::open(file);
      body(*s);
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
  }
  std::vector<std::vector<std::string>> rows(const std::string& query) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> out;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
      out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
};

TEST_F(StoreBatch, AKillInsideABatchLosesAllOfItAndAfterItNone) {
  killedAfter([](eng::Store& s) {
    s.setInt("Cash", 500);
    eng::Store::Batch purchase(s);
    s.setInt("Cash", 450);
    s.setInt("Kid3Skin1", 1);
    if (s.getInt("Cash") != 450) ::_exit(3);  // reads see a batch's writes at once
    ::raise(SIGKILL);                         // before the batch ends
  });
  {
    auto s = eng::Store::open(file);
    EXPECT_EQ(s->getInt("Cash"), 500);
    EXPECT_FALSE(s->has("Kid3Skin1"));
  }
  killedAfter([](eng::Store& s) {
    {
      eng::Store::Batch outer(s);
      s.setInt("Cash", 450);
      {
        eng::Store::Batch inner(s);  // nested: still one commit, made when the outer one ends
        s.setInt("Kid3Skin1", 1);
        s.setInt("Cash", 400);  // the same key twice: the last value is the one kept
      }
      s.setInt("SelectedKidSkin", 1);
    }
  });
  auto s = eng::Store::open(file);
  EXPECT_EQ(s->getInt("Cash"), 400);
  EXPECT_EQ(s->getInt("Kid3Skin1"), 1);
  EXPECT_EQ(s->getInt("SelectedKidSkin"), 1);
  EXPECT_EQ(s->failedWrites(), 0);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(StoreBatch, ValuesOfTheWrongTypeAreSetAsideWithTheirTimeNotOverwritten) {
  {
    auto s = eng::Store::open(file);
    s->setInt("ModeNo", 3);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES ('Cash', 'string', 'lots'), ('Kid1Skin2', 'int', '99999999999'),"
                         " ('sound', 'float', 'loud'), ('Kid2Skin1', 'float', '1.5')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto s = eng::Store::open(file);
  // Rows that cannot be read as their own type are moved at once.
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) EXPECT_NE(e.find("kv_set_aside"), std::string::npos) << e;
  EXPECT_NE(errors[0].find("99999999999"), std::string::npos) << errors[0];
  EXPECT_FALSE(s->has("Kid1Skin2"));
  // Readable rows of another type read as the default, and are kept when a write replaces them.
  EXPECT_EQ(s->getInt("Cash"), 0);
  EXPECT_EQ(s->getInt("Kid2Skin1"), 0);
  s->setInt("Cash", 10);
  s->setInt("Kid2Skin1", 1);
  s->setInt("ModeNo", 4);  // same type: replaced as ever, nothing set aside
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[2].find("key Cash held string value 'lots'"), std::string::npos) << errors[2];
  EXPECT_NE(errors[2].find("kv_set_aside of that file"), std::string::npos) << errors[2];

  auto aside = rows("SELECT key, type, value, set_aside_at FROM kv_set_aside ORDER BY rowid");
  ASSERT_EQ(aside.size(), 4u);
  const std::vector<std::vector<std::string>> kept = {{"Kid1Skin2", "int", "99999999999"},
                                                      {"sound", "float", "loud"},
                                                      {"Cash", "string", "lots"},
                                                      {"Kid2Skin1", "float", "1.5"}};
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(std::vector<std::string>(aside[i].begin(), aside[i].begin() + 3), kept[i]);
    EXPECT_EQ(aside[i][3].size(), 24u) << "an ISO time: " << aside[i][3];
  }
  s.reset();
  auto again = eng::Store::open(file);
  EXPECT_EQ(again->getInt("Cash"), 10);
  EXPECT_EQ(again->getInt("ModeNo"), 4);
  EXPECT_EQ(errors.size(), 4u) << "nothing left to set aside";
}

TEST_F(StoreBatch, AStoreThatCannotBeWrittenSaysWhyAndCountsTheWritesItCouldNotSave) {
  const std::string missing = dir + "/no/such/folder/progress.db";
  auto s = eng::Store::open(missing);
  EXPECT_NE(s->unwritable(), "");
  s->setInt("Cash", 9);
  s->setInt("Cash", 10);
  EXPECT_EQ(s->getInt("Cash"), 10);
  EXPECT_EQ(s->failedWrites(), 2);
  EXPECT_EQ(eng::Store::inMemory()->unwritable(), "");
  EXPECT_EQ(eng::Store::open(file)->unwritable(), "");
}

}  // namespace
