#include "script.h"

#include "commands.h"
#include "session.h"
#include "status.h"

namespace app {
namespace {
std::string_view trimmed(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  size_t last = line.find_last_not_of(" \t\r");
  return first == std::string_view::npos ? std::string_view{} : line.substr(first, last - first + 1);
}

std::string_view firstWord(std::string_view line) { return line.substr(0, line.find_first_of(" \t")); }
}  // namespace

int runScript(Session& session, std::string_view text, const std::string& name, std::ostream& err,
              bool echoComments) {
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (isBlankOrComment(line)) {
      if (echoComments && !trimmed(line).empty()) session.out() << trimmed(line) << '\n';
      continue;
    }
    session.out() << "> " << trimmed(line) << '\n';
    Outcome o = runCommand(session, line);
    if (o.kind == Outcome::Ok) continue;
    session.out().flush();
    err << name << ':' << lineNo << ": " << o.message << std::endl;
    return o.kind == Outcome::Failed ? kExitFailed : kExitError;
  }
  session.out().flush();
  return kExitOk;
}

int runInteractive(Session& session, std::istream& in, bool terminal) {
  std::ostream& out = session.out();
  printStatus(session.engine(), out);
  std::string line;
  while (true) {
    if (terminal) out << "> " << std::flush;
    if (!std::getline(in, line)) break;
    if (!terminal) out << "> " << trimmed(line) << '\n';
    if (isBlankOrComment(line)) continue;
    std::string_view command = firstWord(trimmed(line));
    if (command == "quit") break;
    if (command == "help") {
      out << commandHelp() << '\n';
      continue;
    }
    Outcome o = runCommand(session, line);
    if (o.kind != Outcome::Ok) out << "! " << o.message << '\n';
    if (command != "show") printStatus(session.engine(), out);
  }
  if (terminal) out << '\n';
  out.flush();
  return kExitOk;
}

}  // namespace app
