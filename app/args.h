#pragma once
// Reading a command's arguments: words, "quoted" names, the rest of the line, numbers.
// A bad argument throws ArgError, which the runner turns into a script error (status 2).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands.h"
#include "engine/toolchain.h"

namespace app {

inline constexpr std::string_view kBlanks = " \t";

// A script error found while reading a command's arguments.
struct ArgError : std::runtime_error {
  explicit ArgError(const std::string& m) : std::runtime_error(m), message(m) {}
  // The whole message: what() ends at the first NUL byte, which a quoted line may hold.
  std::string message;
};

inline std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

inline Outcome failed(std::string m) { return {Outcome::Failed, std::move(m)}; }

inline std::string_view trimRight(std::string_view s) {
  size_t end = s.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// The arguments after a command word.
class Args {
 public:
  Args(std::string_view rest, std::string command) : rest_(rest), command_(std::move(command)) {}

  // The next word: a run of non-blank characters, or a "quoted" text that may hold blanks.
  std::optional<std::string> word();
  std::string need(const char* what);
  // A name that may hold blanks: "quoted", or else the rest of the line without trailing blanks.
  std::string name(const char* what);
  // The rest of the line after the one blank that ends the previous argument, exactly.
  std::string text();
  // Splits off the last word of the line ("NAME true"): names before it may hold blanks.
  std::string lastWord(const char* what);
  // Nothing may follow.
  void end();
  // Whether any argument is left.
  bool empty() const { return trimRight(rest_).find_first_not_of(kBlanks) == std::string_view::npos; }
  const std::string& command() const { return command_; }
  // What is left of the line, untouched.
  std::string_view rest() const { return rest_; }

 private:
  void skipBlanks();
  std::string_view rest_;
  std::string command_;
};

template <class T>
std::optional<T> parseNumber(std::string_view text) {
  text = trimRight(text.substr(std::min(text.find_first_not_of(kBlanks), text.size())));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T v{};
  auto [ptr, ec] = eng::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A number in [lo, hi], or an ArgError naming `what` (and `range`, when given, in brackets).
float needFloat(Args& a, const char* what, float lo, float hi, const char* range = nullptr);
// One of two words: true for `yes`, false for `no`, else an ArgError.
bool needChoice(Args& a, const char* what, const char* yes, const char* no);

}  // namespace app
