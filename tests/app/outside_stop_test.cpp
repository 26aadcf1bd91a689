// The program hindered from outside, as a user's shell does it: output that cannot be written.

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
