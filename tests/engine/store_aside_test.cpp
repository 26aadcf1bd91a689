// Moving a store that cannot be read out of the way: the name it goes to is free for the file
// and for every side file it has, so leftovers of earlier moves never make the move fail and
// the run lose what it writes from then on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Leftovers {
  const char* name;
  std::vector<const char*> files;  // suffixes after the store's own name, each left by an earlier move
  int movedTo;                     // N of the ".corrupt-N" the bad store goes to
};
void PrintTo(const Leftovers& c, std::ostream* os) { *os << c.name; }

class BadStoreMovedAside : public testing::TestWithParam<Leftovers>, protected testing_support::StoreFolder {
 protected:
  BadStoreMovedAside() : StoreFolder("store_aside_test") {}
};

TEST_P(BadStoreMovedAside, GoesToANameFreeForItAndItsSideFiles) {
  const Leftovers& c = GetParam();
  writeFile(file, std::string(4096, '\x5a'));
  writeFile(file + "-wal", "log of the bad file");
  for (const char* left : c.files) writeFile(file + left, std::string("left by an earlier move: ") + left);

  {
    auto s = eng::Store::open(file);
    const std::string dest = file + ".corrupt-" + std::to_string(c.movedTo);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dest), std::string::npos) << errors[0];
    EXPECT_EQ(testing_support::fileBytes(dest), std::string(4096, '\x5a'));
    EXPECT_EQ(testing_support::fileBytes(dest + "-wal"), "log of the bad file");
    for (const char* left : c.files)
      EXPECT_EQ(testing_support::fileBytes(file + left), std::string("left by an earlier move: ") + left) << left;
    s->setInt("Cash", 40);
  }
  auto again = eng::Store::open(file);
  EXPECT_EQ(again->getInt("Cash"), 40) << "what the run wrote after the move is kept";
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, BadStoreMovedAside,
                         testing::Values(Leftovers{"NothingLeft", {}, 1},
                                         Leftovers{"ALogWithoutItsFile", {".corrupt-1-wal"}, 2},
                                         Leftovers{"ASharedMemoryFileWithoutItsFile", {".corrupt-1-shm"}, 2},
                                         Leftovers{"AJournalWithoutItsFile", {".corrupt-1-journal"}, 2},
                                         Leftovers{"AFileThenALogOfTheNext", {".corrupt-1", ".corrupt-2-wal"}, 3}),
                         [](const testing::TestParamInfo<Leftovers>& i) { return std::string(i.param.name); });

}  // namespace
