/*
 * Runs command text against a Session, either a whole script held in memory or lines read one at a
 * time from a stream. Both loops hand a line to runCommand and ask ended() before they take a
 * further one, so a close request from the game takes effect between commands. A script stops at
 * the first outcome that is not Ok and puts the name and line number before its message. The
 * interactive loop prints the failure and goes on, and can record what ran for a later replay.
 */
#include "script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/files.h"
#include "fields.h"
#include "session.h"
#include "status.h"

namespace app {
namespace {

// Echoed commands and messages: a line can neither flood the screen nor drive the terminal.
constexpr size_t kEchoBytes = 1000;
constexpr size_t kMessageBytes = 500;

// A carriage return is cut at the end but not at the start: "  wait 2\r" from a file with CRLF
// endings becomes "wait 2".
std::string_view trimmed(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  size_t last = line.find_last_not_of(" \t\r");
  return first == std::string_view::npos ? std::string_view{} : line.substr(first, last - first + 1);
}

// Expects a trimmed line, since a leading blank would give an empty word. Without any blank the
// search yields npos and the whole line is the word.
std::string_view firstWord(std::string_view line) { return line.substr(0, line.find_first_of(" \t")); }

std::string tooLong() { return "the line is longer than " + std::to_string(kMaxLineBytes / 1024) + " KiB"; }

// The game asked to close: the frame it asked in runs to its end, then the run is over.
bool ended(Session& s) {
  if (!s.quitRequested()) return false;
  // The flag holds the extra step to one per session, however often the loops ask again.
  if (!s.closed) {
    s.engine().step();
    s.closed = true;
  }
  return true;
}

}  // namespace

// On success `problem` is left as it was; on failure `text` is emptied, so nothing of an earlier
// read can be run by mistake.
bool readScriptFile(const std::string& path, std::string& text, std::string& problem, size_t maxBytes) {
  eng::ReadProblem why;
  auto bytes = eng::readWhole(path, maxBytes, why);
  constexpr size_t kMiB = 1024 * 1024;
  switch (why.kind) {
    case eng::ReadProblem::None: text = std::move(*bytes); return true;
    case eng::ReadProblem::Open: problem = "it cannot be opened"; break;
    case eng::ReadProblem::Folder: problem = "it is a folder"; break;
    case eng::ReadProblem::Read: problem = "it cannot be read"; break;
    case eng::ReadProblem::TooLarge:
      // Whole mebibytes are shown as such: 67108864 gives "64 MiB", while 1000 gives "1000 bytes".
      problem = "it is larger than " +
                (maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB" : std::to_string(maxBytes) + " bytes");
      break;
    case eng::ReadProblem::Silent: {
      char wait[32];
      // %g drops trailing zeros: 2500 ms reads "2.5" and 2000 ms reads "2".
      std::snprintf(wait, sizeof wait, "%g", eng::fifoWaitMs() / 1000.0);
      problem = std::string("it is a FIFO that nothing was written to in ") + wait + " s";
      break;
    }
  }
  text.clear();
  return false;
}

std::string folderOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// `text` is a view that shrinks from the front, so the caller's buffer must outlive the call.
Outcome runLines(Session& session, std::string_view text, const std::string& name, bool echoComments) {
  int lineNo = 0;
  while (!text.empty() && !ended(session)) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Then `end` is npos and end + 1 would wrap to 0, removing
    // nothing and repeating that line forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines count too, so the number in a message matches the one an editor
    // shows.
    ++lineNo;
    std::string where = name + ":" + std::to_string(lineNo) + ": ";
    if (line.size() > kMaxLineBytes) return {Outcome::Error, where + tooLong()};
    if (isBlankOrComment(line)) {
      if (echoComments && !trimmed(line).empty()) session.out() << printable(trimmed(line), kEchoBytes) << '\n';
      continue;
    }
    session.out() << "> " << printable(trimmed(line), kEchoBytes) << '\n';
    Outcome o = runCommand(session, line);
    if (o.kind == Outcome::Ok) continue;
    o.message = where + o.message;
    return o;
  }
  return {};
}

int runScript(Session& session, std::string_view text, const std::string& name, std::ostream& err, bool echoComments) {
  Outcome o = runLines(session, text, name, echoComments);
  // Flushed before the error is written, so the transcript comes ahead of the failure when both
  // streams reach the same screen.
  session.out().flush();
  if (o.kind == Outcome::Ok) return kExitOk;
  err << printable(o.message, kMessageBytes) << std::endl;
  return o.kind == Outcome::Failed ? kExitFailed : kExitError;
}

int runScriptFile(Session& session, std::string_view text, const std::string& path, std::ostream& err) {
  // Must be set before the first line runs, because an `include` may be that line.
  session.scriptDir = folderOf(path);
  return runScript(session, text, path, err);
}

namespace {
enum class Read { Line, End, TooLong };

// One line of at most kMaxLineBytes; a longer one is read to its end and dropped.
Read readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  bool any = false;
  while (true) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A final line without a newline is still delivered; the next call then returns End.
      return any ? Read::Line : Read::End;
    }
    any = true;
    if (c == '\n') return Read::Line;
    // Exactly 65536 bytes fit, the newline not counted. One byte more returns at once with the
    // rest of the line unread, so the caller must not go on to read another command.
    if (line.size() >= kMaxLineBytes) return Read::TooLong;
    line += static_cast<char>(c);
  }
}
}  // namespace

int runInteractive(Session& session, std::istream& in, bool terminal, std::ostream* record, std::ostream* err) {
  std::ostream& out = session.out();
  std::ostream& errors = err ? *err : out;
  printStatus(session.engine(), out);
  std::string line;
  int status = kExitOk;
  while (!ended(session)) {
    if (terminal) out << "> " << std::flush;
    Read r = readLine(in, line);
    if (r == Read::End) {
      // The stream tells an end from a failed read only through the C stream under std::cin.
      if (&in == &std::cin && std::ferror(stdin)) {
        errors << "waterpark play: cannot read standard input" << std::endl;
        status = kExitError;
      }
      break;
    }
    if (r == Read::TooLong) {
      errors << "waterpark play: " << tooLong() << std::endl;
      status = kExitError;
      break;
    }
    if (!terminal) out << "> " << printable(trimmed(line), kEchoBytes) << '\n';
    if (isBlankOrComment(line)) continue;
    std::string_view command = firstWord(trimmed(line));
    // `quit` and `help` are handled here, so they reach neither runCommand nor the record. Just
    // the first word is compared.
    if (command == "quit") break;
    if (command == "help") {
      out << commandHelp() << '\n';
      continue;
    }
    // The frame count before the command shows how far a failed one got: from 300 to 420 the
    // record gets "frames 120", and with no frame run it gets nothing.
    const uint64_t before = session.engine().clock.frame;
    Outcome o = runCommand(session, line);
    // A failed command leaves `status` alone, so the session can still end with kExitOk.
    if (o.kind != Outcome::Ok) out << "! " << printable(o.message, kMessageBytes) << '\n';
    if (record) {
      // A command that failed is left out, since a replay would stop there; the frames it ran
      // (an until that ran out of time) are kept.
      const uint64_t ran = session.engine().clock.frame - before;
      if (o.kind == Outcome::Ok)
        *record << trimmed(line) << std::endl;
      else if (ran > 0)
        *record << "frames " << ran << std::endl;
    }
    if (command != "show") printStatus(session.engine(), out);
  }
  if (terminal) out << '\n';
  out.flush();
  return status;
}

}  // namespace app
