/*
 * Runs one script line at a time: runCommand splits off the command word, finds its row in the
 * shared table and calls the row's handler with the remaining arguments. A handler reads its
 * arguments, acts on the session's engine and returns an Outcome; a thrown ArgError becomes an
 * Error, while a check that does not hold comes back as Failed. `expect` dispatches a second time,
 * through the table of expectations. walk and leave work as a pair through the session's leaveTo.
 * The same tables supply the help text.
 */
#include "commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "command_table.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "fields.h"
#include "platform/display.h"
#include "lookup.h"
#include "park/park_status.h"
#include "session.h"
#include "status.h"

namespace app {
namespace {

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
  // The character is shifted by the offset between its own contact point and its position. With
  // its position at height 0, its contact point at 1 and the zone's at 5, it is put at 4, so that
  // the two contact points meet.
  return *target - (own ? *own - player.position() : eng::Vec3{});
}

Outcome press(Session& s, Args& a) {
  std::string name = a.name("a button name");
  // A press by name finds its button without listing every button on screen.
  eng::Button* target = pressableButtonNamed(s.engine(), name);
  if (!target) {
    auto buttons = pressableButtons(s.engine());
    // The lookup by name came first, so a button whose object is called 3 wins over the third
    // button. The digit test refuses forms that parseNumber would take, such as +3, and a number
    // too long for a long long is left to be reported as a name. Buttons count from 1: with four
    // on screen, 1 to 4 are accepted.
    if (auto n = parseNumber<long long>(name); n && name.find_first_not_of("0123456789") == std::string::npos) {
      if (*n < 1 || *n > static_cast<long long>(buttons.size()))
        return failed("expected button number " + name + " but found " + std::to_string(buttons.size()) +
                      " buttons on screen");
      target = buttons[static_cast<size_t>(*n - 1)];
    }
    if (!target) {
      // Tells an object that exists but offers no button to press from a name that is not there,
      // where suggestions help more.
      if (s.engine().find(name))
        return failed("expected a button " + quoted(name) + " on screen but found " + quoted(name) +
                      " without a button that takes touches");
      std::vector<std::string> names;
      for (eng::Button* b : buttons) names.push_back(b->object().name);
      return failed("expected a button " + quoted(printable(name)) + " on screen but found none" +
                    didYouMean(name, names));
    }
  }
  // The same touch rule as a click: a button a player cannot touch (behind a panel, beside a
  // panel that stands for a screen, on no canvas) is not pressed.
  const eng::Display& d = eng::display();
  // The layout is worked out here from the current display size, so the verdict belongs to the
  // screen as it is at this moment and not to an earlier frame.
  const eng::ButtonReach reach = eng::reachOf(eng::layOutUi(s.engine(), {d.width, d.height}), *target);
  const std::string shown = quoted(printable(target->object().name));
  if (!reach.reached && reach.inTheWay)
    return failed("expected button " + shown + " to take the touch but found " +
                  quoted(printable(reach.inTheWay->name)) + " in the way");
  if (!reach.reached) return failed("expected button " + shown + " on screen but found it on no canvas");
  // A button that can be reached may still refuse: press reports whether it took the touch, and a
  // refusal fails the command instead of passing silently.
  if (!target->press()) return failed("expected button " + quoted(name) + " to take the touch but it did not");
  return {};
}

Outcome wait(Session& s, Args& a) {
  float seconds = needFloat(a, "seconds", 0, kMaxCommandSeconds, "0 to 600");
  // Checked before time moves, so `wait 5 x` is an error that has not advanced the game.
  a.end();
  s.engine().stepSeconds(seconds);
  return {};
}

Outcome frames(Session& s, Args& a) {
  std::string w = a.need("a number of frames");
  auto n = parseNumber<long long>(w);
  // The upper bound also makes the count fit the int that stepFrames is given below. Zero is
  // allowed and asks for no frames.
  if (!n || *n < 0 || *n > kMaxCommandFrames)
    throw ArgError("bad number of frames " + quoted(w) + " for frames (0 to " + std::to_string(kMaxCommandFrames) +
                   ")");
  a.end();
  s.engine().stepFrames(static_cast<int>(*n));
  return {};
}

// A scene of the build by name or build index, loaded as a scene's own load is: at the end of
// the frame, which this command then runs. It reaches scenes no button leads to.
Outcome load(Session& s, Args& a) {
  std::string w = a.name("a scene name or build index");
  eng::Engine& e = s.engine();
  const std::vector<std::string> names = e.sceneNames();
  int index = e.sceneIndex(w);
  // Digits are read as a build index only when no scene has that name, so a scene called 2 wins
  // over index 2. Indexes count from 0: with three scenes, 0 to 2 are accepted and 3 fails. A
  // number too long to parse gets the same message as one past the end.
  if (index < 0 && !w.empty() && w.find_first_not_of("0123456789") == std::string::npos) {
    auto n = parseNumber<long long>(w);
    if (!n || *n >= static_cast<long long>(names.size()))
      return failed("expected a scene at build index " + w + " but the build has " + std::to_string(names.size()) +
                    " scenes");
    index = static_cast<int>(*n);
  }
  if (index < 0)
    return failed("expected a scene " + quoted(printable(w)) + " in the build but found none" + didYouMean(w, names));
  e.loadScene(index);
  e.step();
  return {};
}

Outcome walk(Session& s, Args& a) {
  std::string zoneName = a.name("a zone name");
  eng::Object* zone = s.engine().find(zoneName);
  if (!zone) {
    // Suggestions leave out doomed and inactive objects, since the command asks for an active one.
    std::vector<std::string> names;
    for (const auto& o : s.engine().objects())
      if (!o->doomed() && o->activeInHierarchy()) names.push_back(o->name);
    return failed("expected an active object " + quoted(printable(zoneName)) + " but found none" +
                  didYouMean(zoneName, names));
  }
  eng::Object* player = park::walkingCharacter(s.engine());
  if (!player) return failed("expected an active object tagged \"Player\" but found none");
  // Taken before the character is moved, and overwritten by each walk: after walk A, walk B and
  // leave, it stands where walk A had put it.
  s.leaveTo = player->position();
  player->setPosition(placeIn(*player, *zone));
  return {};
}

Outcome leave(Session& s, Args& a) {
  a.end();
  // A leave without a walk is a mistake in the script, hence an Error, whereas a missing character
  // below is a state of the game and counts as Failed.
  if (!s.leaveTo) throw ArgError("leave comes after a walk");
  eng::Object* player = park::walkingCharacter(s.engine());
  if (!player) return failed("expected an active object tagged \"Player\" but found none");
  player->setPosition(*s.leaveTo);
  // Cleared once used, so a second leave in a row is an error. When no character was found the
  // place is kept, and a later leave can still use it.
  s.leaveTo.reset();
  return {};
}

Outcome hold(Session&, Args& a) {
  std::string axis = a.need("an axis name");
  // A stick's range: held further, the walker would outrun everything built for a stick.
  float v = needFloat(a, "axis value", -1, 1, "-1 to 1");
  a.end();
  // The value goes to both the axis and the virtual axis of that name; release has to reset the
  // same two, or one of them would stay held.
  eng::input().setAxis(axis, v);
  eng::input().setVirtualAxis(axis, v);
  return {};
}

Outcome release(Session&, Args& a) {
  std::string axis = a.need("an axis name");
  a.end();
  eng::input().setAxis(axis, 0);
  eng::input().setVirtualAxis(axis, 0);
  return {};
}

Outcome expectKey(Session&, Args& a) {
  std::string key = a.need("a key");
  std::string want = a.text();
  std::optional<eng::Store::Entry> found;
  for (auto& e : eng::store().all())
    if (e.key == key) found = e;
  std::string expected = "expected key " + quoted(key);
  // The bare word absent is taken as the test for a missing key before any value is compared, so
  // it cannot be used to check for a string with that content.
  if (want == "absent") {
    if (found) return failed(expected + " absent but found " + found->value + " (" + found->type + ")");
    return {};
  }
  if (!found) return failed(expected + " = " + want + " but found it absent");
  bool same;
  // The stored type decides how to compare. Numbers are compared by value, so 07 matches an int 7
  // and 1.50 a float 1.5; anything else must match character for character, blanks at the end of
  // the line included.
  if (found->type == "int")
    same = parseNumber<long long>(want) == parseNumber<long long>(found->value);
  else if (found->type == "float")
    same = parseNumber<float>(want).has_value() && parseNumber<float>(want) == parseNumber<float>(found->value);
  else
    same = want == found->value;
  if (!same) return failed(expected + " = " + want + " but found " + found->value + " (" + found->type + ")");
  return {};
}

// Serves both log and nolog, with `wanted` telling them apart; the rows in the table below pass it
// in through small lambdas. The text is taken exactly as written, without trimming.
Outcome expectLog(Session& s, Args& a, bool wanted) {
  std::string text = a.text();
  if (text.empty()) throw ArgError(std::string("expect ") + (wanted ? "log" : "nolog") + " needs a text");
  bool seen = s.logged(text);
  if (wanted && !seen) return failed("expected log line " + quoted(text) + " but found none");
  if (!wanted && seen) return failed("expected no log line " + quoted(text) + " but found one");
  return {};
}

Outcome expectScene(Session& s, Args& a) {
  std::string want = a.name("a scene name");
  const std::string& now = s.engine().sceneName();
  if (now != want) return failed("expected scene " + quoted(want) + " but found " + quoted(now));
  return {};
}

Outcome expectActive(Session& s, Args& a) {
  // The flag is cut off the end first so that the name may hold blanks without quotes: `active
  // Main Menu true` gives the flag true and leaves Main Menu for name.
  std::string flag = a.lastWord("an object name and true or false");
  if (flag != "true" && flag != "false")
    throw ArgError("bad state " + quoted(flag) + " for expect active (true or false)");
  std::string name = a.name("an object name");
  bool active = s.engine().find(name) != nullptr;
  if (active != (flag == "true"))
    return failed("expected " + quoted(name) +
                  (flag == "true" ? " active but found it inactive or missing" : " inactive but found it active"));
  return {};
}

Outcome expectLabel(Session& s, Args& a) {
  // Read as one word because the expected text follows it, so a label name with blanks has to be
  // quoted, as in `label "Coin Text" 5`.
  std::string name = a.need("a label name");
  std::string want = a.text();
  const eng::Object* o = s.engine().find(name);
  const auto* label = o ? o->get<eng::Label>() : nullptr;
  if (!label) {
    std::vector<std::string> names;
    for (const auto& obj : s.engine().objects())
      if (!obj->doomed() && obj->activeInHierarchy() && obj->get<eng::Label>()) names.push_back(obj->name);
    return failed("expected label " + quoted(name) + " to read " + quoted(want) +
                  " but found no active label of that name" + didYouMean(name, names));
  }
  if (label->text != want)
    return failed("expected label " + quoted(name) + " to read " + quoted(want) + " but found " + quoted(label->text));
  return {};
}

Outcome expectPlayer(Session&, Args& a) {
  std::string want = a.name("a player state");
  std::string now = park::playerState();
  if (now != want) return failed("expected player " + quoted(want) + " but found " + quoted(now));
  return {};
}

Outcome expectView(Session& s, Args& a) {
  std::string want = a.name("the view's object name");
  const eng::Camera* view = eng::screenCamera(s.engine());
  // With no screen camera the name becomes none, which lets `expect view none` check for exactly
  // that.
  std::string now = view ? view->object().name : "none";
  if (now != want) return failed("expected view " + quoted(want) + " but found " + quoted(now));
  return {};
}

std::vector<std::string> expectationNames() {
  std::vector<std::string> names;
  for (const Expectation* e : allExpectations()) names.emplace_back(e->name);
  return names;
}

Outcome expect(Session& s, Args& a) {
  std::string what = a.need("what to expect");
  const Expectation* e = findExpectation(what);
  if (!e) {
    // didYouMean may come back empty when nothing is close; the message then points to help
    // instead.
    std::string near = didYouMean(what, expectationNames());
    throw ArgError("unknown expectation " + quoted(what) + (near.empty() ? " (help lists them)" : near));
  }
  // The check goes on with the same Args, from which the expectation's name is already gone. Its
  // command() still says expect, and until passes that word too, so messages read alike both ways.
  return e->check(s, a);
}

Outcome show(Session& s, Args& a) {
  a.end();
  printStatus(s.engine(), s.out());
  return {};
}

// Line breaks in the help are placed by hand: helpRow indents after each newline but does not
// wrap. The rows are listed in help in this order.
constexpr Command kCore[] = {
    {"press", "press NAME",
     "touch the button whose object is NAME (in play also: press N,\nthe N-th button shown), where it shows: as "
     "with click, a button\nbehind a panel or beside a panel that stands for a screen is not\nreached, and the "
     "error names what is in the way",
     press},
    {"wait", "wait SECONDS", "advance that many seconds of frame time (at most 600), in whole\nframes", wait},
    {"frames", "frames N", "advance N frames (at most 36000)", frames},
    {"load", "load SCENE",
     "load the scene SCENE of the build (a name, or a build index) at the\nend of one frame, which it runs", load},
    {"walk", "walk ZONE",
     "put the walking character (tagged \"Player\") in the zone object\nZONE (its collider on the zone's collider, "
     "else on the object);\nthe next physics steps bring the contact",
     walk},
    {"leave", "leave", "put it back where it stood before its last walk", leave},
    {"hold", "hold AXIS VALUE", "hold an input axis at VALUE, from -1 to 1, e.g. hold Horizontal 1", hold},
    {"release", "release AXIS", "let go of it (back to 0)", release},
    {"show", "show",
     "print the screen: the scene, open dialogs, labels, buttons with\ntheir captions, Cash, the player's state, "
     "the view, the time scale,\nand in the park the walker's place and the zones near it",
     show},
    {"expect", "expect WHAT ...", "check something; stops the script when it does not hold (below)", expect},
};

constexpr Expectation kCoreExpectations[] = {
    {"log", "log TEXT", "a game log line reading exactly TEXT was written in this run",
     [](Session& s, Args& a) { return expectLog(s, a, true); }},
    {"nolog", "nolog TEXT", "no such line was written", [](Session& s, Args& a) { return expectLog(s, a, false); }},
    {"key", "key KEY VALUE", "the stored key holds VALUE (or: expect key KEY absent)", expectKey},
    {"scene", "scene NAME", "the current scene is NAME", expectScene},
    {"active", "active NAME true|false", "an active object NAME exists, or none does", expectActive},
    {"label", "label NAME TEXT", "the active label NAME reads exactly TEXT", expectLabel},
    {"player", "player STATE",
     "the player is: menu, walking, swimming, sliding, flying, in lift,\ndriving car, riding KIND (e.g. riding Swing), "
     "or none",
     expectPlayer},
    {"view", "view NAME", "the camera the player sees this frame is on the object NAME (or none)", expectView},
};

}  // namespace

std::span<const Command> coreCommands() { return kCore; }
std::span<const Expectation> coreExpectations() { return kCoreExpectations; }

bool isBlankOrComment(std::string_view line) {
  // A carriage return counts as blank here, so an empty line of a file with CRLF line ends is
  // skipped and not run as a command.
  size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

Outcome runCommand(Session& session, std::string_view line) {
  // Without this, the carriage return of a CRLF file would become part of the last argument, and
  // exact comparisons such as `expect log` would not match.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // min turns npos, the largest size_t, into the line's length, so a line without blanks or of
  // blanks alone needs no case of its own.
  line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
  size_t cut = std::min(line.find_first_of(kBlanks), line.size());
  std::string command(line.substr(0, cut));
  // The arguments start at the blank after the command word, which is the one blank that text()
  // drops. Args keeps a view into the line, so the line must stay alive until the handler returns.
  Args args(line.substr(cut), command);
  const Command* c = findCommand(command);
  if (!c) {
    std::vector<std::string> names;
    for (const Command* known : allCommands()) names.emplace_back(known->name);
    return {Outcome::Error, "unknown command " + quoted(printable(command, 40)) + didYouMean(command, names)};
  }
  // ArgError derives from std::exception, so its handler has to come first; in the other order its
  // message would be taken for a failure of the command itself.
  try {
    return c->run(session, args);
  } catch (const ArgError& e) {
    return {Outcome::Error, e.message};
  } catch (const std::exception& e) {
    return {Outcome::Error, std::string("the command could not run: ") + e.what()};
  }
}

namespace {

// "  usage    help", the help's later lines under its first, as --help prints a row.
void helpRow(std::string& out, std::string_view usage, std::string_view help) {
  constexpr size_t kColumn = 26;
  out += "  ";
  out += usage;
  // Help starts at column 26, after at least two blanks. `press NAME` has 10 characters and gets
  // 14 blanks; a usage of 22 still fits with two, and one of 23 sends its help to the next line.
  if (usage.size() + 2 < kColumn - 1) {
    out.append(kColumn - 2 - usage.size(), ' ');
  } else {
    out += '\n';
    out.append(kColumn, ' ');
  }
  for (char ch : help) {
    out += ch;
    if (ch == '\n') out.append(kColumn, ' ');
  }
  out += '\n';
}

}  // namespace

const char* commandHelp() {
  // Built once and kept, which is what keeps the returned pointer valid after the call.
  static const std::string text = [] {
    std::string t = "Script commands (one per line; blank lines and lines starting with # are skipped):\n";
    // expect is left out of this part because its forms are listed one by one in the next, each
    // with the word put in front of its usage.
    for (const Command* c : allCommands())
      if (c->name != "expect") helpRow(t, c->usage, c->help);
    t += "Expectations (stop a script when they do not hold):\n";
    for (const Expectation* e : allExpectations()) helpRow(t, "expect " + std::string(e->usage), e->help);
    t += R"(TEXT and VALUE are the rest of the line after one space; names that hold spaces may be
"quoted" (press and walk also take them unquoted). A failed expectation, press or walk stops a
script with "SCRIPT:LINE: expected ... but found ..." and exit status 1; an unknown command or
a bad argument stops it with exit status 2. In play, also: help, quit.
A scene loaded at the end of a frame starts on the next one: let a frame pass (wait or frames)
before touching its buttons.)";
    return t;
  }();
  return text.c_str();
}

}  // namespace app
