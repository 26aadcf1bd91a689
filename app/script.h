#pragma once
// Running commands: a whole script (run, tour, include) or an interactive session (play).
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "commands.h"

namespace app {

class Session;

// Limits on what a script or a player may hand the program.
constexpr size_t kMaxLineBytes = 64 * 1024;
constexpr size_t kMaxScriptBytes = 64 * 1024 * 1024;

// Every copy that `include` reads in one run counts: a file that includes itself, or a few that
// include each other many times, would otherwise read without end.
constexpr size_t kMaxIncludedBytes = 64 * 1024 * 1024;

// Reads a script file whole, at most `maxBytes`; false with the reason in `problem`.
bool readScriptFile(const std::string& path, std::string& text, std::string& problem,
                    size_t maxBytes = kMaxScriptBytes);
// The folder a path's file lies in ("." for a bare name).
std::string folderOf(const std::string& path);

// Runs the script's lines in order, echoing each command (and with `echoComments` each comment,
// as the tour shows its headings). Stops at the first failure, whose message then starts with
// "NAME:LINE: ". Ends early, after the frame, when the game asks to close.
Outcome runLines(Session& session, std::string_view text, const std::string& name, bool echoComments = false);

// runLines with the failure written to `err`. Returns kExitOk, kExitFailed or kExitError.
int runScript(Session& session, std::string_view text, const std::string& name, std::ostream& err,
              bool echoComments = false);

// runScript on the text of the script file at `path` (read by the caller): its `include`s are
// found beside it, whichever program runs it.
int runScriptFile(Session& session, std::string_view text, const std::string& path, std::ostream& err);

// Reads commands from `in` until EOF or `quit`, printing the state after each. With a terminal
// it shows a prompt; without one it echoes each command so the transcript reads the same.
// With `record`, every command that ran is written to it, as a script that `run` replays.
// A line over kMaxLineBytes or a read error ends it with kExitError.
int runInteractive(Session& session, std::istream& in, bool terminal, std::ostream* record = nullptr,
                   std::ostream* err = nullptr);

}  // namespace app
