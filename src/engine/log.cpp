/*
 * Collects log lines in one process-wide vector. The four public writers differ only in level and
 * platform flag and all go through write, which trims old lines, stamps the current frame, stores
 * the line and then calls the sink.
 */
#include "engine/log.h"

#include "engine/time.h"

namespace eng::log {

namespace {
// Long sessions write a line every frame in places; the oldest lines are let go past this.
constexpr size_t kKeep = 200000;

struct State {
  std::vector<LogLine> lines;
  std::function<void(const LogLine&)> sink;
};
State& state() {
  static State s;
  return s;
}
void write(LogLevel level, bool platform, std::string text) {
  State& s = state();
  // At 200000 lines the oldest 100000 go at once, so the costly shift of the rest is paid once per
  // 100000 writes rather than on each. References to elements of lines() do not survive it.
  if (s.lines.size() >= kKeep) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeep / 2);
  s.lines.push_back({level, platform, std::move(text), currentFrame()});
  if (s.sink) s.sink(s.lines.back());
}
}  // namespace

void info(std::string text) { write(LogLevel::Info, false, std::move(text)); }
void error(std::string text) { write(LogLevel::Error, false, std::move(text)); }
void platformInfo(std::string text) { write(LogLevel::Info, true, std::move(text)); }
void platformError(std::string text) { write(LogLevel::Error, true, std::move(text)); }

const std::vector<LogLine>& lines() { return state().lines; }
void clear() { state().lines.clear(); }
void setSink(std::function<void(const LogLine&)> sink) { state().sink = std::move(sink); }

std::vector<std::string> gameTexts() {
  std::vector<std::string> out;
  for (const auto& l : state().lines)
    if (!l.platform) out.push_back(l.text);
  return out;
}

bool contains(const std::string& text) { return count(text) > 0; }

// The level is not compared, so a game error counts as well as an info line with the same text.
size_t count(const std::string& text) {
  size_t n = 0;
  for (const auto& l : state().lines)
    if (!l.platform && l.text == text) ++n;
  return n;
}

// A platform error gets both marks, in the order "[platform] [error] ".
std::string format(const LogLine& line) {
  std::string prefix;
  if (line.platform) prefix += "[platform] ";
  if (line.level == LogLevel::Error) prefix += "[error] ";
  return prefix + line.text;
}

}  // namespace eng::log
