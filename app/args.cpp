/*
 * Consumes a command's arguments from left to right: each reader takes its part off the front of
 * the shared view rest_, so the order of calls spells out the command's grammar. lastWord cuts
 * from the back instead and has to come before a reader that takes the whole remainder. Bad input
 * is thrown as ArgError, and the two free helpers build on need to check a range or a pair of
 * words.
 */
#include "args.h"

namespace app {

std::optional<std::string> Args::word() {
  skipBlanks();
  if (rest_.empty()) return std::nullopt;
  if (rest_.front() == '"') {
    // Starting at 1 skips the opening quote. For "a b" close is 4, so three characters are copied
    // and five removed; a pair of quotes with nothing between gives an empty word, which need
    // accepts.
    size_t close = rest_.find('"', 1);
    if (close == std::string_view::npos) throw ArgError("unterminated quote in " + command_);
    std::string w(rest_.substr(1, close - 1));
    rest_.remove_prefix(close + 1);
    return w;
  }
  size_t end = std::min(rest_.find_first_of(kBlanks), rest_.size());
  std::string w(rest_.substr(0, end));
  rest_.remove_prefix(end);
  return w;
}

std::string Args::need(const char* what) {
  auto w = word();
  if (!w) throw ArgError(command_ + " needs " + what);
  return *w;
}

std::string Args::name(const char* what) {
  skipBlanks();
  if (!rest_.empty() && rest_.front() == '"') {
    std::string n = need(what);
    end();
    return n;
  }
  std::string_view n = trimRight(rest_);
  rest_ = {};
  if (n.empty()) throw ArgError(command_ + " needs " + what);
  return std::string(n);
}

std::string Args::text() {
  // Drops a single blank, so further ones stay part of the text: two blanks and x give one blank
  // and x.
  if (!rest_.empty() && kBlanks.find(rest_.front()) != std::string_view::npos) rest_.remove_prefix(1);
  std::string t(rest_);
  rest_ = {};
  return t;
}

std::string Args::lastWord(const char* what) {
  std::string_view r = trimRight(rest_);
  // The blank after the command word counts as a cut too: " true" yields true and leaves nothing
  // for the next reader.
  size_t cut = r.find_last_of(kBlanks);
  if (r.empty() || cut == std::string_view::npos) throw ArgError(command_ + " needs " + what);
  std::string last(r.substr(cut + 1));
  rest_ = r.substr(0, cut);
  return last;
}

void Args::end() {
  skipBlanks();
  if (!rest_.empty()) throw ArgError("unexpected " + quoted(trimRight(rest_)) + " after " + command_);
}

void Args::skipBlanks() {
  size_t n = rest_.find_first_not_of(kBlanks);
  rest_.remove_prefix(n == std::string_view::npos ? rest_.size() : n);
}

float needFloat(Args& a, const char* what, float lo, float hi, const char* range) {
  std::string w = a.need(what);
  // Compared before it is rounded to a float: 86400.001 would round onto a bound of 86400.
  auto v = parseNumber<double>(w);
  if (!v || *v < lo || *v > hi)
    throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for " + a.command() +
                   (range ? " (" + std::string(range) + ")" : ""));
  return static_cast<float>(*v);
}

bool needChoice(Args& a, const char* what, const char* yes, const char* no) {
  std::string w = a.need(what);
  if (w == yes) return true;
  if (w == no) return false;
  throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for " + a.command() + " (" + yes + " or " + no + ")");
}

}  // namespace app
