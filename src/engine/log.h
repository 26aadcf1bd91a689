#pragma once
// The one log of the process. The game's own lines are exact texts that tests compare whole;
// lines the platform layer writes about itself are marked, so they never mix with the game's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  bool platform;  // written by the engine layer or a stand-in, not by the game
  std::string text;
  uint64_t frame;
};

namespace log {
void info(std::string text);
void error(std::string text);
void platformInfo(std::string text);
void platformError(std::string text);

const std::vector<LogLine>& lines();
void clear();
// Called for every line as it is written (the program prints them as they happen).
void setSink(std::function<void(const LogLine&)> sink);
// The game's own lines (platform lines left out), as texts.
std::vector<std::string> gameTexts();
bool contains(const std::string& text);  // a game line with exactly this text
size_t count(const std::string& text);
// How a line reads when printed: "[error] ..." and "[platform] ..." prefixes mark the kinds.
std::string format(const LogLine& line);
}  // namespace log

}  // namespace eng
