#pragma once
// The command set shared by `run`, `play` and the tour: one command per line.
#include <string>
#include <span>
#include <string_view>

namespace app {

class Session;

// Exit statuses of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // an expectation (or a press or walk the screen did not allow) failed
constexpr int kExitError = 2;   // a script or command-line error

// What one command may simulate: a typo such as `wait 86400` would otherwise keep a run (and CI)
// busy for minutes. Ten minutes of game time, or as many frames at the default 60 a second,
// is more than any scene of the game takes to play out.
constexpr float kMaxCommandSeconds = 600;
constexpr long long kMaxCommandFrames = 36'000;

struct Outcome {
  enum Kind { Ok, Failed, Error } kind = Ok;
  std::string message;  // for Failed and Error, without the file and line
};

// Runs one command line (not blank, not a comment). Time only passes in wait and frames.
Outcome runCommand(Session& session, std::string_view line);

// Whether a line carries no command: blank, or a comment starting with '#'.
bool isBlankOrComment(std::string_view line);

// The command set, as printed by --help and by `help` in play.
const char* commandHelp();

}  // namespace app
