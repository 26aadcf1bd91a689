#pragma once
// Running commands: a whole script (run, tour) or an interactive session (play).
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace app {

class Session;

// Runs the script's lines in order, echoing each command (and with `echoComments` each comment,
// as the tour shows its headings) to the session's output. Stops at the first failure with
// "NAME:LINE: message" on `err`. Returns kExitOk, kExitFailed or kExitError.
int runScript(Session& session, std::string_view text, const std::string& name, std::ostream& err,
              bool echoComments = false);

// Reads commands from `in` until EOF or `quit`, printing the state after each. With a terminal
// it shows a prompt; without one it echoes each command so the transcript reads the same.
int runInteractive(Session& session, std::istream& in, bool terminal);

}  // namespace app
