// The README's table of script commands lists every command and expectation of the program's
// one table, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "child.h"
#include "support/fixtures.h"
#include "command_table.h"

namespace {

// How a usage stands in the README's markdown table: in backticks, its bars escaped.
std::string row(std::string usage) {
  std::string out = "| `";
  for (char c : usage) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out + "` |";
}

TEST(Readme, TheCommandTableListsEveryCommandAndExpectation) {
  const std::string scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
  if (scripts.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_SCRIPTS");
  const std::string readme = app_test::readFile(scripts + "/../../README.md");
  ASSERT_FALSE(readme.empty());
  for (const app::Command* c : app::allCommands()) {
    if (c->name == "expect") continue;
    EXPECT_NE(readme.find(row(std::string(c->usage))), std::string::npos) << c->usage;
  }
  for (const app::Expectation* e : app::allExpectations())
    EXPECT_NE(readme.find(row("expect " + std::string(e->usage))), std::string::npos) << e->usage;
}

}  // namespace
