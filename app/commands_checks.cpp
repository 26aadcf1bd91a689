// Checks over time and the outside world (the log since a mark, sounds, platform lines, the
// time scale, waiting until something holds), and the commands that set the game up from a
// script: stored keys, included scripts, named operations and the walking character's place.
#include <algorithm>
#include <cmath>
#include <string>

#include "command_table.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/time.h"
#include "fields.h"
#include "lookup.h"
#include "park/park_status.h"
#include "script.h"
#include "session.h"

namespace app {
namespace {

// Bounds how deeply files nest, not how many are included. The depth is tested before it grows, so
// an include met at depth 15 still runs and one met at 16 is refused.
constexpr int kMaxIncludeDepth = 16;

// Takes the rest of the line as it stands, inner and trailing blanks included, and rejects an
// empty one. Call it last, or after lastWord has cut its part off the end.
std::string needText(Args& a, const char* what) {
  std::string t = a.text();
  if (t.empty()) throw ArgError(a.command() + " needs " + what);
  return t;
}

Outcome mark(Session& s, Args& a) {
  a.end();
  s.mark();
  return {};
}

Outcome expectCount(Session& s, Args& a) {
  // The count comes off the end first, so the text may hold blanks and digits: `count Got 5 coins
  // 2` looks for two lines reading `Got 5 coins`. Just the one blank before the count is removed;
  // extra ones belong to the text.
  std::string n = a.lastWord("a text and a count");
  auto want = parseNumber<long long>(n);
  // The character test also refuses -0, which parses as 0 and so passes the test for negative
  // numbers.
  if (!want || *want < 0 || n.find_first_not_of("+0123456789") != std::string::npos)
    throw ArgError("bad count " + quoted(n) + " for expect count");
  std::string text = needText(a, "a text and a count");
  size_t found = s.countSinceMark(text);
  if (static_cast<long long>(found) == *want) return {};
  return failed("expected " + std::to_string(*want) + " log lines " + quoted(printable(text)) + " but found " +
                std::to_string(found));
}

Outcome expectOrder(Session& s, Args& a) {
  std::string both = needText(a, "TEXT1 | TEXT2");
  size_t bar = both.find(" | ");
  if (bar == std::string::npos) throw ArgError("expect order needs TEXT1 | TEXT2");
  // The split is at the first separator, three characters wide: `A | B | C` has bar at 1 and gives
  // A and `B | C`.
  std::string first = both.substr(0, bar), second = both.substr(bar + 3);
  if (first.empty() || second.empty()) throw ArgError("expect order needs TEXT1 | TEXT2");
  auto a1 = s.firstSinceMark(first), a2 = s.firstSinceMark(second);
  std::string expected = "expected log line " + quoted(printable(first)) + " before " + quoted(printable(second));
  if (!a1) return failed(expected + " but found no " + quoted(printable(first)));
  if (!a2) return failed(expected + " but found no " + quoted(printable(second)));
  // Compares the first appearance of each text. Lines B, A, B fail for `A | B`, though a B does
  // follow the A. The same text on both sides fails as well, since a position is not less than
  // itself.
  if (*a1 < *a2) return {};
  return failed(expected + " but found it after");
}

Outcome expectPlatform(Session& s, Args& a) {
  std::string text = needText(a, "a text");
  if (s.loggedByPlatform(text)) return {};
  std::string recent;
  // The failure lists recent platform lines, so that a near miss in the wording shows up in the
  // message.
  for (const std::string& l : s.recentPlatformLines()) recent += (recent.empty() ? "" : ", ") + quoted(printable(l));
  return failed("expected platform line " + quoted(printable(text)) + " but found " +
                (recent.empty() ? "none" : "none (the last: " + recent + ")"));
}

// Finds the sound source on the named object. A null result comes with `failure` filled in,
// telling a missing object from one without a source, and the caller returns that; on success
// `failure` is left untouched.
const eng::SoundSource* source(Session& s, const std::string& name, Outcome& failure) {
  const eng::Object* o = findObject(s.engine(), name);
  if (!o) {
    failure = failed(noObject(s.engine(), name));
    return nullptr;
  }
  const auto* src = o->get<eng::SoundSource>();
  if (!src) failure = failed("expected a sound source on " + quoted(name) + " but found none");
  return src;
}

Outcome expectSound(Session& s, Args& a) {
  std::string name = a.need("a sound source name");
  bool want = needChoice(a, "state", "playing", "stopped");
  a.end();
  Outcome failure;
  const eng::SoundSource* src = source(s, name, failure);
  if (!src) return failure;
  if (src->playing() == want) return {};
  return failed("expected sound " + quoted(name) + (want ? " playing" : " stopped") + " but found it " +
                (want ? "stopped" : "playing"));
}

Outcome expectOneShots(Session& s, Args& a) {
  std::string name = a.need("a sound source name");
  std::string n = a.need("a count");
  auto want = parseNumber<long long>(n);
  if (!want || *want < 0) throw ArgError("bad count " + quoted(n) + " for expect oneshots");
  a.end();
  Outcome failure;
  const eng::SoundSource* src = source(s, name, failure);
  if (!src) return failure;
  if (src->oneShotCount == *want) return {};
  // The list may hold fewer entries than the count. With a count of 12 and 8 entries kept, the
  // message marks them as the latest, so they are not taken for all of them.
  std::string latest = src->oneShots.size() < static_cast<size_t>(src->oneShotCount) ? "the latest: " : "";
  return failed("expected " + std::to_string(*want) + " one-shots on " + quoted(name) + " but found " +
                std::to_string(src->oneShotCount) +
                (src->oneShots.empty() ? "" : " (" + latest + listed(src->oneShots, ", ") + ")"));
}

Outcome expectTimeScale(Session& s, Args& a) {
  float want = needFloat(a, "time scale", 0, 1e6f);
  a.end();
  float now = s.engine().clock.timeScale;
  // The tolerance absorbs float rounding: 1.00005 passes for 1, while 1.001 does not.
  if (std::fabs(now - want) <= 1e-4f) return {};
  return failed("expected time scale " + number(want) + " but found " + number(now));
}

// until EXPECTATION within SECONDS: whole frames, checked before each, as long as the time allows.
Outcome until(Session& s, Args& a) {
  // Arguments are peeled off from the back, because the expectation in front may hold blanks
  // itself. `scene Level1 within 10` gives up 10, then within, and leaves `scene Level1`.
  std::string w = a.lastWord("an expectation, within and seconds");
  // Compared before it is rounded to a float, as wait's are.
  auto within = parseNumber<double>(w);
  if (!within || *within < 0 || *within > kMaxCommandSeconds)
    throw ArgError("bad seconds " + quoted(w) + " for until (0 to 600)");
  const std::optional<float> seconds = static_cast<float>(*within);
  if (a.lastWord("an expectation, within and seconds") != "within")
    throw ArgError("until needs EXPECTATION within SECONDS");
  std::string line(trimRight(a.text()));
  size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) throw ArgError("until needs an expectation");
  line = line.substr(first);
  size_t cut = std::min(line.find_first_of(kBlanks), line.size());
  const Expectation* e = findExpectation(line.substr(0, cut));
  if (!e) throw ArgError("unknown expectation " + quoted(printable(line.substr(0, cut))) + " for until");
  const float frame = s.engine().clock.frameTime;
  // The small subtraction keeps rounding in the division from adding a frame: a quotient of
  // 60.00001 means 60 frames, not 61, while 60.5 still rounds up to 61. Zero seconds gives no
  // frames and a single check.
  const long long frames = static_cast<long long>(std::ceil(*seconds / frame - 1e-4));
  Outcome o;
  for (long long i = 0;; ++i) {
    // A check uses up its arguments, so each round needs a fresh Args over the same text.
    Args args(std::string_view(line).substr(cut), "expect");
    o = e->check(s, args);
    // Only Failed is worth another frame; Ok and Error end the wait at once, as does a request to
    // quit. Since the check comes before the step, two frames mean three checks, the last after
    // the second frame.
    if (o.kind != Outcome::Failed || i >= frames || s.quitRequested()) break;
    s.engine().step();
  }
  if (o.kind == Outcome::Failed) o.message += " within " + number(*seconds) + " s";
  return o;
}

// set key KEY VALUE: 19 is an int, 1.5f a float, "text" a string.
Outcome setKey(Session&, Args& a) {
  std::string key = a.need("a key");
  std::string value = a.text();
  // Tested before the numbers, so "19" in quotes is stored as a string. The length test stops a
  // lone quote from serving as both ends, and quotes further inside are kept.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    eng::store().setString(key, value.substr(1, value.size() - 2));
    return {};
  }
  // A number without a suffix has to be a whole one that fits an int. 1.5 fails here and, lacking
  // the f, ends in the error below, so no type is chosen silently.
  if (auto i = parseNumber<int>(value)) {
    eng::store().setInt(key, *i);
    return {};
  }
  // 19f reaches this point because the int parse demands that all characters are used; it is
  // stored as the float 19. A bare f has no digits and is refused.
  if (value.size() > 1 && (value.back() == 'f' || value.back() == 'F'))
    if (auto f = parseNumber<float>(std::string_view(value).substr(0, value.size() - 1))) {
      eng::store().setFloat(key, *f);
      return {};
    }
  throw ArgError("bad value " + quoted(printable(value)) +
                 " for set key (a whole number like 19, a float like 1.5f, or a \"quoted text\")");
}

Outcome set(Session& s, Args& a) {
  std::string what = a.need("what to set (key)");
  if (what != "key") throw ArgError("bad setting " + quoted(printable(what)) + " for set (key)");
  return setKey(s, a);
}

Outcome include(Session& s, Args& a) {
  std::string file = a.name("a file");
  if (s.includeDepth >= kMaxIncludeDepth)
    throw ArgError("include goes deeper than " + std::to_string(kMaxIncludeDepth) +
                   " files (does a file include itself?)");
  std::string path = file.front() == '/' ? file : s.scriptDir + "/" + file;
  std::string text, problem;
  // The limit is shared by the whole run, and the read below gets the smaller of what is left of
  // it and the limit for one file.
  const size_t left = kMaxIncludedBytes - s.includedBytes;
  if (!readScriptFile(path, text, problem, std::min(left, kMaxScriptBytes))) {
    // Recognises the size problem by the opening words of readScriptFile's message. If that
    // wording changes, this has to change with it, or the clearer explanation is lost.
    if (left < kMaxScriptBytes && problem.rfind("it is larger than", 0) == 0)
      problem = "the files included in this run would pass " + std::to_string(kMaxIncludedBytes / (1024 * 1024)) +
                " MiB in all (does a file include itself?)";
    throw ArgError("cannot include " + printable(file) + ": " + problem);
  }
  // Not given back when the file ends, so many includes one after another use up the total too,
  // which the depth limit would not notice.
  s.includedBytes += text.size();
  std::string savedDir = s.scriptDir;
  // While the file runs, its own folder is the base, so an include inside it is relative to that
  // file. The previous folder and depth come back afterwards, whether the Outcome was a success or
  // not.
  s.scriptDir = folderOf(path);
  ++s.includeDepth;
  Outcome o = runLines(s, text, file);
  --s.includeDepth;
  s.scriptDir = savedDir;
  return o;
}

Outcome call(Session& s, Args& a) {
  std::string name = a.need("an object name or child path");
  std::string className = a.need("a behaviour class name");
  std::string op = a.need("an operation name");
  std::optional<std::string> arg = a.word();
  a.end();
  eng::Object* o = findObject(s.engine(), name);
  if (!o) return failed(noObject(s.engine(), name));
  // The cast gives null both for a missing component and for one that is not a behaviour, so the
  // two share one message.
  auto* b = dynamic_cast<eng::Behaviour*>(findComponent(*o, className));
  if (!b) {
    auto names = componentNames(*o);
    return failed("expected a behaviour " + quoted(className) + " on " + quoted(name) + " but found " +
                  (names.empty() ? "none" : listed(names)) + didYouMean(className, names));
  }
  auto takes = b->opTakes(op);
  if (!takes)
    return failed("expected an operation " + quoted(op) + " on " + className + " but found none" +
                  didYouMean(op, b->opNames()));
  using Takes = eng::Behaviour::OpTakes;
  std::optional<int> number = arg ? parseNumber<int>(*arg) : std::nullopt;
  // These tests guarantee that the number or text dereferenced below is present. A wrong argument
  // is an error in the script, unlike a missing object or operation, which is Failed.
  if (*takes == Takes::Nothing && arg) throw ArgError(className + "." + op + " takes no argument");
  if (*takes == Takes::Number && !number)
    throw ArgError(className + "." + op + " takes a whole number" + (arg ? ", not " + quoted(printable(*arg)) : ""));
  if (*takes == Takes::Text && !arg) throw ArgError(className + "." + op + " takes a text");
  // The operation's declared kind picks the overload, not the look of the argument: 5 given to an
  // operation that takes a text is passed as text.
  bool ran = *takes == Takes::Nothing  ? b->call(op)
             : *takes == Takes::Number ? b->call(op, *number)
                                       : b->call(op, *arg);
  if (!ran) return failed("expected " + className + "." + op + " to run but it did not (see the log)");
  return {};
}

Outcome move(Session& s, Args& a) {
  float x = needFloat(a, "x", -1e6f, 1e6f);
  float y = needFloat(a, "y", -1e6f, 1e6f);
  float z = needFloat(a, "z", -1e6f, 1e6f);
  a.end();
  // leaveTo is not touched, so a leave after walk and move still returns to the place from before
  // the walk.
  eng::Object* player = park::walkingCharacter(s.engine());
  if (!player) return failed("expected an active object tagged \"Player\" but found none");
  player->setPosition({x, y, z});
  return {};
}

constexpr Command kCommands[] = {
    {"move", "move X Y Z", "put the walking character at that world position", move},
    {"mark", "mark", "start counting log lines afresh for expect count and order", mark},
    {"until", "until EXPECTATION within SECONDS",
     "advance whole frames until the expectation (written without\n\"expect\") holds; fail as it does when "
     "time runs out, e.g.\nuntil scene Level1 within 10",
     until},
    {"set", "set key KEY VALUE",
     "store a key, typed by how VALUE is written: 19 (int), 1.5f\n(float) or \"text\" (string)", set},
    {"include", "include FILE", "run the commands of FILE (relative to this script) here", include},
    {"call", "call OBJECT COMPONENT OPERATION [ARG]",
     "run a named operation of a behaviour, as buttons and delayed\ncalls do (ARG: a whole number or a text)", call},
};

// until may run a check many times within one command, so a check should read state and not change
// it.
constexpr Expectation kExpectations[] = {
    {"count", "count TEXT N", "N game log lines read exactly TEXT since the last mark (or the start)", expectCount},
    {"order", "order TEXT1 | TEXT2", "since the last mark, the first TEXT1 line came before the first TEXT2",
     expectOrder},
    {"platform", "platform TEXT",
     "a platform line reading exactly TEXT was written (store pages\nopened, quit, full screen, toasts, what "
     "the ad stand-ins showed)",
     expectPlatform},
    {"sound", "sound SOURCE playing|stopped", "the sound source object SOURCE plays, or not", expectSound},
    {"oneshots", "oneshots SOURCE N", "SOURCE has played N one-shots", expectOneShots},
    {"timescale", "timescale V", "the global time scale is V", expectTimeScale},
};

}  // namespace

std::span<const Command> checkCommands() { return kCommands; }
std::span<const Expectation> checkExpectations() { return kExpectations; }

}  // namespace app
