#pragma once
// The one table of script commands and expectations. `run`, `play`, the tour, `--help` and
// `help` all read it. Each group of commands lives in a file of its own and hands its rows
// to the table through one of the functions below.
#include <span>
#include <string_view>
#include <vector>

#include "args.h"
#include "commands.h"

namespace app {

class Session;

// A command word and what it does. `usage` is the line as written ("press NAME"), `help` is
// what it does (lines after the first are indented under it in --help).
struct Command {
  std::string_view name;
  std::string_view usage;
  std::string_view help;
  Outcome (*run)(Session&, Args&);
};

// `expect NAME ...`: passes, or fails with "expected ... but found ...".
struct Expectation {
  std::string_view name;
  std::string_view usage;  // without the leading "expect "
  std::string_view help;
  Outcome (*check)(Session&, Args&);
};

// The groups, in the order --help lists them.
std::span<const Command> coreCommands();
std::span<const Expectation> coreExpectations();
std::span<const Command> pointerCommands();  // commands_pointer.cpp
std::span<const Command> inspectCommands();
std::span<const Expectation> inspectExpectations();
std::span<const Command> httpCommands();
std::span<const Expectation> httpExpectations();
std::span<const Command> checkCommands();  // commands_checks.cpp
std::span<const Expectation> checkExpectations();
std::span<const Command> inputCommands();  // commands_input.cpp
std::span<const Command> pictureCommands();  // commands_picture.cpp
std::span<const Expectation> pictureExpectations();
std::span<const Command> adsCommands();
std::span<const Expectation> adsExpectations();

// Every command and expectation of every group.
const std::vector<const Command*>& allCommands();
const std::vector<const Expectation*>& allExpectations();

const Command* findCommand(std::string_view name);
const Expectation* findExpectation(std::string_view name);

}  // namespace app
