#include "commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "session.h"
#include "status.h"

namespace app {
namespace {

constexpr std::string_view kBlanks = " \t";
// Bounds that keep a typo from running the program for hours.
constexpr float kMaxWaitSeconds = 86400;
constexpr long long kMaxFrames = 10'000'000;

// A script error found while reading a command's arguments.
struct ArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

Outcome failed(std::string m) { return {Outcome::Failed, std::move(m)}; }

std::string_view trimRight(std::string_view s) {
  size_t end = s.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// The arguments after a command word.
class Args {
 public:
  Args(std::string_view rest, std::string command) : rest_(rest), command_(std::move(command)) {}

  // The next word: a run of non-blank characters, or a "quoted" text that may hold blanks.
  std::optional<std::string> word() {
    skipBlanks();
    if (rest_.empty()) return std::nullopt;
    if (rest_.front() == '"') {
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
  std::string need(const char* what) {
    auto w = word();
    if (!w) throw ArgError(command_ + " needs " + what);
    return *w;
  }
  // A name that may hold blanks: "quoted", or else the rest of the line without trailing blanks.
  std::string name(const char* what) {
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
  // The rest of the line after the one blank that ends the previous argument, exactly.
  std::string text() {
    if (!rest_.empty() && kBlanks.find(rest_.front()) != std::string_view::npos) rest_.remove_prefix(1);
    std::string t(rest_);
    rest_ = {};
    return t;
  }
  // Splits off the last word of the line ("NAME true"): names before it may hold blanks.
  std::string lastWord(const char* what) {
    std::string_view r = trimRight(rest_);
    size_t cut = r.find_last_of(kBlanks);
    if (r.empty() || cut == std::string_view::npos) throw ArgError(command_ + " needs " + what);
    std::string last(r.substr(cut + 1));
    rest_ = r.substr(0, cut);
    return last;
  }
  void end() {
    skipBlanks();
    if (!rest_.empty()) throw ArgError("unexpected " + quoted(trimRight(rest_)) + " after " + command_);
  }
  const std::string& command() const { return command_; }

 private:
  void skipBlanks() {
    size_t n = rest_.find_first_not_of(kBlanks);
    rest_.remove_prefix(n == std::string_view::npos ? rest_.size() : n);
  }
  std::string_view rest_;
  std::string command_;
};

template <class T>
std::optional<T> parseNumber(std::string_view text) {
  text = trimRight(text.substr(std::min(text.find_first_not_of(kBlanks), text.size())));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T v{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

float needFloat(Args& a, const char* what, float lo, float hi) {
  std::string w = a.need(what);
  auto v = parseNumber<float>(w);
  if (!v || *v < lo || *v > hi) throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for " + a.command());
  return *v;
}

bool needChoice(Args& a, const char* what, const char* yes, const char* no) {
  std::string w = a.need(what);
  if (w == yes) return true;
  if (w == no) return false;
  throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for " + a.command() + " (" + yes + " or " + no +
                 ")");
}

eng::Object* activePlayer(const eng::Engine& e) {
  for (const auto& o : e.objects())
    if (!o->doomed() && o->activeInHierarchy() && o->tag == "Player") return o.get();
  return nullptr;
}

// Where contacts are tested for an object: its collider's centre, or none without a collider.
std::optional<eng::Vec3> contactPoint(const eng::Object& o) {
  if (const auto* c = o.get<eng::Collider>()) return o.toWorld(c->center);
  return std::nullopt;
}

// Where the character's position goes so that it stands in `zone`: its contact point on the
// zone's, wherever their colliders sit on the two objects; on the object itself without them.
eng::Vec3 placeIn(const eng::Object& player, const eng::Object& zone) {
  auto target = contactPoint(zone);
  if (!target) return zone.position();
  auto own = contactPoint(player);
  return *target - (own ? *own - player.position() : eng::Vec3{});
}

Outcome press(Session& s, Args& a) {
  std::string name = a.name("a button name");
  auto buttons = pressableButtons(s.engine());
  eng::Button* target = nullptr;
  for (eng::Button* b : buttons)
    if (b->object().name == name) {
      target = b;
      break;
    }
  if (!target) {
    if (auto n = parseNumber<long long>(name); n && name.find_first_not_of("0123456789") == std::string::npos) {
      if (*n < 1 || *n > static_cast<long long>(buttons.size()))
        return failed("expected button number " + name + " but found " + std::to_string(buttons.size()) +
                      " buttons on screen");
      target = buttons[static_cast<size_t>(*n - 1)];
    }
  }
  if (!target) {
    if (s.engine().find(name)) return failed("expected a button " + quoted(name) + " on screen but found " +
                                             quoted(name) + " without a button that takes touches");
    return failed("expected a button " + quoted(name) + " on screen but found none");
  }
  if (!target->press()) return failed("expected button " + quoted(name) + " to take the touch but it did not");
  return {};
}

Outcome wait(Session& s, Args& a) {
  float seconds = needFloat(a, "seconds", 0, kMaxWaitSeconds);
  a.end();
  s.engine().stepSeconds(seconds);
  return {};
}

Outcome frames(Session& s, Args& a) {
  std::string w = a.need("a number of frames");
  auto n = parseNumber<long long>(w);
  if (!n || *n < 0 || *n > kMaxFrames) throw ArgError("bad number of frames " + quoted(w) + " for frames");
  a.end();
  s.engine().stepFrames(static_cast<int>(*n));
  return {};
}

Outcome walk(Session& s, Args& a) {
  std::string zoneName = a.name("a zone name");
  eng::Object* zone = s.engine().find(zoneName);
  if (!zone) return failed("expected an active object " + quoted(zoneName) + " but found none");
  eng::Object* player = activePlayer(s.engine());
  if (!player) return failed("expected an active object tagged \"Player\" but found none");
  s.leaveTo = player->position();
  player->setPosition(placeIn(*player, *zone));
  return {};
}

Outcome leave(Session& s, Args& a) {
  a.end();
  if (!s.leaveTo) throw ArgError("leave comes after a walk");
  eng::Object* player = activePlayer(s.engine());
  if (!player) return failed("expected an active object tagged \"Player\" but found none");
  player->setPosition(*s.leaveTo);
  s.leaveTo.reset();
  return {};
}

Outcome hold(Args& a) {
  std::string axis = a.need("an axis name");
  float v = needFloat(a, "axis value", -1e6f, 1e6f);
  a.end();
  eng::input().setAxis(axis, v);
  eng::input().setVirtualAxis(axis, v);
  return {};
}

Outcome release(Args& a) {
  std::string axis = a.need("an axis name");
  a.end();
  eng::input().setAxis(axis, 0);
  eng::input().setVirtualAxis(axis, 0);
  return {};
}

Outcome ads(Args& a) {
  std::string network = a.need("a network (video or applovin)");
  if (network == "video") {
    std::string what = a.need("ready, empty or next");
    if (what == "ready" || what == "empty") {
      a.end();
      eng::videoAds().ready = what == "ready";
      return {};
    }
    if (what != "next") throw ArgError("bad setting " + quoted(what) + " for ads video (ready, empty or next)");
    std::string result = a.need("the next video's end (finished, skipped or failed)");
    a.end();
    if (result == "finished")
      eng::videoAds().nextResult = eng::ShowResult::Finished;
    else if (result == "skipped")
      eng::videoAds().nextResult = eng::ShowResult::Skipped;
    else if (result == "failed")
      eng::videoAds().nextResult = eng::ShowResult::Failed;
    else
      throw ArgError("bad end " + quoted(result) + " for ads video next (finished, skipped or failed)");
    return {};
  }
  if (network == "applovin") {
    bool ready = needChoice(a, "setting", "ready", "empty");
    a.end();
    eng::appLovin().rewardedReady = ready;
    return {};
  }
  throw ArgError("bad network " + quoted(network) + " for ads (video or applovin)");
}

Outcome expectKey(Args& a) {
  std::string key = a.need("a key");
  std::string want = a.text();
  std::optional<eng::Store::Entry> found;
  for (auto& e : eng::store().all())
    if (e.key == key) found = e;
  std::string expected = "expected key " + quoted(key);
  if (want == "absent") {
    if (found) return failed(expected + " absent but found " + found->value + " (" + found->type + ")");
    return {};
  }
  if (!found) return failed(expected + " = " + want + " but found it absent");
  bool same;
  if (found->type == "int")
    same = parseNumber<long long>(want) == parseNumber<long long>(found->value);
  else if (found->type == "float")
    same = parseNumber<float>(want).has_value() && parseNumber<float>(want) == parseNumber<float>(found->value);
  else
    same = want == found->value;
  if (!same) return failed(expected + " = " + want + " but found " + found->value + " (" + found->type + ")");
  return {};
}

Outcome expect(Session& s, Args& a) {
  std::string what = a.need("what to expect (log, nolog, key, scene, active, label or player)");
  if (what == "log" || what == "nolog") {
    std::string text = a.text();
    if (text.empty()) throw ArgError("expect " + what + " needs a text");
    bool seen = s.logged(text);
    if (what == "log" && !seen) return failed("expected log line " + quoted(text) + " but found none");
    if (what == "nolog" && seen) return failed("expected no log line " + quoted(text) + " but found one");
    return {};
  }
  if (what == "key") return expectKey(a);
  if (what == "scene") {
    std::string want = a.name("a scene name");
    const std::string& now = s.engine().sceneName();
    if (now != want) return failed("expected scene " + quoted(want) + " but found " + quoted(now));
    return {};
  }
  if (what == "active") {
    std::string flag = a.lastWord("an object name and true or false");
    if (flag != "true" && flag != "false") throw ArgError("bad state " + quoted(flag) + " for expect active (true or false)");
    std::string name = a.name("an object name");
    bool active = s.engine().find(name) != nullptr;
    if (active != (flag == "true"))
      return failed("expected " + quoted(name) + (flag == "true" ? " active but found it inactive or missing"
                                                                 : " inactive but found it active"));
    return {};
  }
  if (what == "label") {
    std::string name = a.need("a label name");
    std::string want = a.text();
    const eng::Object* o = s.engine().find(name);
    const auto* label = o ? o->get<eng::Label>() : nullptr;
    if (!label) return failed("expected label " + quoted(name) + " to read " + quoted(want) + " but found no active label of that name");
    if (label->text != want)
      return failed("expected label " + quoted(name) + " to read " + quoted(want) + " but found " + quoted(label->text));
    return {};
  }
  if (what == "player") {
    std::string want = a.name("a player state");
    std::string now = playerState();
    if (now != want) return failed("expected player " + quoted(want) + " but found " + quoted(now));
    return {};
  }
  throw ArgError("unknown expectation " + quoted(what) + " (log, nolog, key, scene, active, label or player)");
}

}  // namespace

bool isBlankOrComment(std::string_view line) {
  size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

Outcome runCommand(Session& session, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
  size_t cut = std::min(line.find_first_of(kBlanks), line.size());
  std::string command(line.substr(0, cut));
  Args args(line.substr(cut), command);
  try {
    if (command == "press") return press(session, args);
    if (command == "wait") return wait(session, args);
    if (command == "frames") return frames(session, args);
    if (command == "walk") return walk(session, args);
    if (command == "leave") return leave(session, args);
    if (command == "hold") return hold(args);
    if (command == "release") return release(args);
    if (command == "ads") return ads(args);
    if (command == "expect") return expect(session, args);
    if (command == "show") {
      args.end();
      printStatus(session.engine(), session.out());
      return {};
    }
  } catch (const ArgError& e) {
    return {Outcome::Error, e.what()};
  } catch (const std::exception& e) {
    return {Outcome::Error, std::string("the command could not run: ") + e.what()};
  }
  return {Outcome::Error, "unknown command " + quoted(command)};
}

const char* commandHelp() {
  return R"(Script commands (one per line; blank lines and lines starting with # are skipped):
  press NAME              touch the button whose object is NAME (in play also: press N,
                          the N-th button shown)
  wait SECONDS            advance that many seconds of frame time, in whole frames
  frames N                advance N frames
  walk ZONE               put the walking character (tagged "Player") in the zone object
                          ZONE (its collider on the zone's collider, else on the object);
                          the next physics steps bring the contact
  leave                   put it back where it stood before its last walk
  hold AXIS VALUE         hold an input axis, e.g. hold Horizontal 1
  release AXIS            let go of it (back to 0)
  ads video ready|empty   the video network has an ad, or none
  ads video next finished|skipped|failed
                          how the next video shown ends
  ads applovin ready|empty
                          AppLovin has a rewarded video, or none
  show                    print the scene, its buttons, Cash and the player's state
  expect log TEXT         a game log line reading exactly TEXT was written in this run
  expect nolog TEXT       no such line was written
  expect key KEY VALUE    the stored key holds VALUE (or: expect key KEY absent)
  expect scene NAME       the current scene is NAME
  expect active NAME true|false
                          an active object NAME exists, or none does
  expect label NAME TEXT  the active label NAME reads exactly TEXT
  expect player STATE     the player is: menu, walking, swimming, sliding, in lift,
                          riding KIND (e.g. riding Swing), or none
TEXT and VALUE are the rest of the line after one space; names that hold spaces may be
"quoted" (press and walk also take them unquoted). A failed expectation, press or walk stops a
script with "SCRIPT:LINE: expected ... but found ..." and exit status 1; an unknown command or
a bad argument stops it with exit status 2. In play, also: help, quit.
A scene loaded at the end of a frame starts on the next one: let a frame pass (wait or frames)
before touching its buttons.)";
}

}  // namespace app
