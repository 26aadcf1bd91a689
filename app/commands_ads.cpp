// The outside world of advertising, as a script sets it: the ad networks' stand-ins, the
// device's network, the remote settings and the screen's metrics; and what the networks showed.
#include <string>

#include "command_table.h"
#include "platform/ads.h"
#include "platform/display.h"
#include "platform/net.h"
#include "platform/remote_settings.h"

namespace app {
namespace {

// The error text in `net` spells out this limit, so the two have to change together.
constexpr int kMaxPingMs = 60'000;
// `displayMetrics` repeats this number in its error text as well.
constexpr int kMaxScreenPixels = 100'000;
constexpr float kMaxDpi = 10'000;

// Takes the next word itself and leaves the check for extra words to the caller. `what` serves
// only the error message, where it names the full command.
bool readyOrEmpty(Args& a, const std::string& what) {
  std::string w = a.need("ready or empty");
  if (w != "ready" && w != "empty") throw ArgError("bad setting " + quoted(w) + " for " + what + " (ready or empty)");
  return w == "ready";
}

// Anything but the three known words throws, so a caller never stores a result for a misspelt one.
eng::ShowResult videoEnd(const std::string& w, const std::string& what) {
  if (w == "finished") return eng::ShowResult::Finished;
  if (w == "skipped") return eng::ShowResult::Skipped;
  if (w == "failed") return eng::ShowResult::Failed;
  throw ArgError("bad end " + quoted(w) + " for " + what + " (finished, skipped or failed)");
}

// "\xNN" stands for the byte NN and "\\" for a backslash, so a script can send any bytes.
std::string unescaped(const std::string& text) {
  // Works from left to right: `a\x41\\` becomes the three bytes `aA\`. A backslash that starts
  // neither form is an error and is not copied through, so a literal one must be doubled.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      // Steps over the second backslash; otherwise the loop would take it as the start of another
      // escape.
      ++i;
      continue;
    }
    // Gives a digit's value in either case, or -1 for any other character, which the test below
    // uses to refuse forms such as `\xG1`.
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // The length test comes first so that both digits lie inside the text; a cut-off `\x4` at the
    // end goes on to the throw.
    if (i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0 && hex(text[i + 3]) >= 0) {
      // For `\x41` this is 4 * 16 + 1 = 65, the byte `A`. `\x00` adds a NUL byte, which
      // std::string keeps as part of its length.
      out += static_cast<char>(hex(text[i + 2]) * 16 + hex(text[i + 3]));
      // Three here and one from the loop pass the escape's four characters.
      i += 3;
      continue;
    }
    throw ArgError("bad escape in " + quoted(text) + " (\\xNN for a byte, \\\\ for a backslash)");
  }
  return out;
}

// Each branch finishes reading and checking its words before it changes the client, so a bad line
// leaves the earlier settings as they were.
void video(Args& a, const std::string& what) {
  eng::VideoAdsClient& v = eng::videoAds();
  if (what == "ready" || what == "empty") {
    a.end();
    // The client's `ready` is the rewarded kind's flag, as the next branch shows, so the short
    // form sets both kinds at once.
    v.ready = v.interstitialReady = what == "ready";
  } else if (what == "interstitial" || what == "rewarded") {
    bool ready = readyOrEmpty(a, "ads video " + what);
    a.end();
    (what == "interstitial" ? v.interstitialReady : v.ready) = ready;
  } else if (what == "next") {
    std::string end = a.need("the next video's end (finished, skipped or failed)");
    a.end();
    v.nextResult = videoEnd(end, "ads video next");
  } else {
    throw ArgError("bad setting " + quoted(what) + " for ads video (interstitial, rewarded, ready, empty or next)");
  }
}

void applovin(Args& a, const std::string& what) {
  eng::AppLovinClient& c = eng::appLovin();
  if (what == "event") {
    // `text` takes the rest of the line exactly, blanks included, so there is nothing left for an
    // `end` check.
    c.deliver(unescaped(a.text()));
    return;
  }
  if (what == "ready" || what == "empty") {
    a.end();
    c.rewardedReady = c.rewardedFill = what == "ready";
    // Cleared for `empty` as well as `ready`, or an earlier `failing` would stay in force and
    // loads would go on reporting failures.
    c.reportLoadFailures = false;
  } else if (what == "rewarded") {
    std::string w = a.need("ready, empty or failing");
    a.end();
    if (w != "ready" && w != "empty" && w != "failing")
      throw ArgError("bad setting " + quoted(w) + " for ads applovin rewarded (ready, empty or failing)");
    // The word sets three flags together: `ready` turns on the ready and fill flags, `empty` turns
    // all three off, and `failing` turns on only the reporting of load failures.
    c.rewardedReady = c.rewardedFill = w == "ready";
    c.reportLoadFailures = w == "failing";
  } else if (what == "interstitial") {
    bool ready = readyOrEmpty(a, "ads applovin interstitial");
    a.end();
    c.interstitialReady = c.interstitialFill = ready;
  } else if (what == "next") {
    std::string end = a.need("the next rewarded video's end (finished or skipped)");
    a.end();
    if (end != "finished" && end != "skipped")
      throw ArgError("bad end " + quoted(end) + " for ads applovin next (finished or skipped)");
    // Written for both words, so `finished` takes back an earlier `skipped`.
    c.rewardedSkipped = end == "skipped";
  } else {
    throw ArgError("bad setting " + quoted(what) +
                   " for ads applovin (rewarded, interstitial, next, event, ready or empty)");
  }
}

// The player acting on the ad on screen, or the fill of the next loads.
Outcome admob(Args& a, const std::string& what) {
  eng::AdMobClient& c = eng::adMob();
  if (what != "interstitial" && what != "banner")
    throw ArgError("bad kind " + quoted(what) + " for ads admob (interstitial or banner)");
  const bool banner = what == "banner";
  // The banner knows two more words than the interstitial, so the prompt, the branches and the
  // last error all depend on `banner`. `opened` for an interstitial matches no branch and reaches
  // the throw at the end.
  std::string w = a.need(banner ? "ready, empty, opened, closed or left" : "ready, empty or left");
  a.end();
  if (w == "ready" || w == "empty") {
    (banner ? c.bannerFill : c.interstitialFill) = w == "ready";
    return {};
  }
  if (banner && (w == "opened" || w == "closed" || w == "left")) {
    // `lock` gives an empty pointer once the banner is gone, and `act` may refuse the action. Both
    // return Failed and do not throw, because the line is well formed and it is the screen that
    // lacks the ad.
    auto b = c.lastBanner.lock();
    const auto action = w == "opened"   ? eng::AdMobUserAction::Opened
                        : w == "closed" ? eng::AdMobUserAction::Closed
                                        : eng::AdMobUserAction::LeftApplication;
    if (!b || !b->act(action))
      return failed("expected an AdMob banner on screen for ads admob banner " + w + " but found none");
    return {};
  }
  if (!banner && w == "left") {
    // Handled like the banner: an interstitial that is gone, or one that refuses to be left, fails
    // the command without making it a script error.
    auto i = c.shownInterstitial.lock();
    if (!i || !i->leaveApplication())
      return failed("expected an open AdMob interstitial for ads admob interstitial left but found none");
    return {};
  }
  throw ArgError("bad setting " + quoted(w) + " for ads admob " + what +
                 (banner ? " (ready, empty, opened, closed or left)" : " (ready, empty or left)"));
}

void chartboost(Args& a, const std::string& what) {
  eng::ChartboostClient& c = eng::chartboost();
  if (what != "interstitial") throw ArgError("bad kind " + quoted(what) + " for ads chartboost (interstitial)");
  bool ready = readyOrEmpty(a, "ads chartboost interstitial");
  std::optional<std::string> location = a.word();
  a.end();
  if (location) {
    // An unknown location is refused before anything changes. The comparison is exact, so upper
    // and lower case matter.
    bool known = false;
    for (const char* l : eng::kChartboostLocations) known = known || *location == l;
    if (!known)
      throw ArgError("bad location " + quoted(*location) +
                     " for ads chartboost (MainMenuEnd, MainMenuStart, Static or GameLoopEnd)");
  }
  // One flag serves the whole client, so it changes even when a single location is named; the
  // cached set below is what differs by location.
  c.fill = ready;
  for (const char* l : eng::kChartboostLocations) {
    // With a location given the others keep their state: `interstitial ready Static` adds `Static`
    // and touches no other entry, while no location means every known one.
    if (location && *location != l) continue;
    if (ready)
      c.cached.insert(l);
    else
      c.cached.erase(l);
  }
}

// Points into the network's own client, so writing through the result sets that client's fault.
// Null means an unknown name, which `ads` relies on to check the network.
eng::ClientFault* faultOf(const std::string& network) {
  if (network == "video") return &eng::videoAds().fault;
  if (network == "applovin") return &eng::appLovin().fault;
  if (network == "admob") return &eng::adMob().fault;
  if (network == "chartboost") return &eng::chartboost().fault;
  return nullptr;
}

Outcome ads(Session&, Args& a) {
  std::string network = a.need("a network (admob, applovin, chartboost or video)");
  eng::ClientFault* fault = faultOf(network);
  if (!fault) throw ArgError("bad network " + quoted(network) + " for ads (admob, applovin, chartboost or video)");
  std::string what = a.need("what to set");
  // Handled before the split by network, so `fail` works alike for all four and their own
  // functions never see the word.
  if (what == "fail") {
    std::string error = a.text();
    if (error.empty()) throw ArgError("ads " + network + " fail needs the error text the next call fails with");
    fault->error = error;
    // Limits the fault to a single call; without it the error text would not be tied to the next
    // call alone.
    fault->once = true;
    return {};
  }
  // `admob` returns its own outcome because it can fail on what is on screen; the others report
  // trouble by throwing. `faultOf` has already refused unknown names, so the last branch can only
  // be chartboost.
  if (network == "video")
    video(a, what);
  else if (network == "applovin")
    applovin(a, what);
  else if (network == "admob")
    return admob(a, what);
  else
    chartboost(a, what);
  return {};
}

// Turns a missing scripted network into a script error, so callers can use the reference without a
// null check. `command` is named in the message.
eng::ScriptedNetwork& scripted(const char* command) {
  eng::ScriptedNetwork* n = eng::scriptedNetwork();
  if (!n) throw ArgError(std::string(command) + " sets the offline network; this run is --net live");
  return *n;
}

Outcome net(Session&, Args& a) {
  std::string what = a.need("reachable or ping");
  if (what == "reachable") {
    std::string w = a.need("wifi, carrier or none");
    a.end();
    eng::Reachability r;
    if (w == "wifi")
      r = eng::Reachability::ViaLocalArea;
    else if (w == "carrier")
      r = eng::Reachability::ViaCarrier;
    else if (w == "none")
      r = eng::Reachability::NotReachable;
    else
      throw ArgError("bad reachability " + quoted(w) + " for net reachable (wifi, carrier or none)");
    // Fetched after the word has been checked, so a misspelt state is reported as such even in a
    // live run.
    scripted("net reachable").reach = r;
    return {};
  }
  if (what == "ping") {
    std::string w = a.need("a reply time in ms, timeout or refused");
    a.end();
    eng::ScriptedNetwork& n = scripted("net ping");
    if (w == "timeout") {
      // An empty reply time stands for no answer. `refuse` is cleared too, since an earlier
      // `refused` would otherwise still apply.
      n.replyMs.reset();
      n.refuse = false;
    } else if (w == "refused") {
      n.refuse = true;
    } else {
      // Only a whole number gets through, so `20ms` and `1.5` are refused. Storing the time also
      // ends an earlier `refused`.
      auto ms = parseNumber<int>(w);
      if (!ms || *ms < 0 || *ms > kMaxPingMs)
        throw ArgError("bad reply time " + quoted(w) + " for net ping (0 to 60000 ms, timeout or refused)");
      n.replyMs = *ms;
      n.refuse = false;
    }
    return {};
  }
  throw ArgError("bad setting " + quoted(what) + " for net (reachable or ping)");
}

Outcome remote(Session&, Args& a) {
  std::string key = a.need("a remote key");
  std::string value = a.need("a value (a whole number, true, false or absent)");
  a.end();
  eng::RemoteSettings& r = eng::remoteSettings();
  // The form of the word picks the type handed over: `true` is passed as a bool and `1` as an int.
  // A number beyond 32 bits, such as 3000000000, does not parse and ends in the error.
  if (value == "true" || value == "false")
    r.set(key, value == "true");
  else if (value == "absent")
    r.forget(key);
  else if (auto n = parseNumber<int>(value))
    r.set(key, *n);
  else
    throw ArgError("bad value " + quoted(value) + " for remote (a 32-bit whole number, true, false or absent)");
  return {};
}

Outcome displayMetrics(Session&, Args& a) {
  // Each call consumes the next word, so width and height must be read in separate statements, in
  // the order the line gives them.
  auto pixels = [&](const char* what) {
    std::string w = a.need(what);
    auto n = parseNumber<int>(w);
    if (!n || *n < 1 || *n > kMaxScreenPixels)
      throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for display (1 to 100000 pixels)");
    return *n;
  };
  int width = pixels("width");
  int height = pixels("height");
  float dpi = needFloat(a, "density", 0, kMaxDpi);
  a.end();
  // Nothing is written until all three values have passed, so a bad density cannot leave a new
  // size with the old density.
  eng::Display& d = eng::display();
  d.width = width;
  d.height = height;
  d.dpi = dpi;
  return {};
}

// `from` is the index of the first entry to list: with entries A, B, C and `from` 1 the result is
// `B, C`. At or past the end it is the word `nothing`, which a script can expect by name.
std::string listed(const std::vector<std::string>& entries, size_t from) {
  if (from >= entries.size()) return "nothing";
  std::string out;
  for (size_t i = from; i < entries.size(); ++i) out += (i > from ? ", " : "") + entries[i];
  return out;
}

Outcome expectShown(Session&, Args& a) {
  std::string want = a.text();
  if (want.empty()) throw ArgError("expect shown needs a list of ads, or nothing");
  eng::ShownAds& shown = eng::shownAds();
  std::string found = listed(shown.entries, shown.checked);
  // Moved forward before the comparison, so a failed check uses up its entries too and the next
  // one starts with the ads shown after it.
  shown.checked = shown.entries.size();
  // "..., A, B": any ads first, then A and B last.
  constexpr std::string_view kAnyFirst = "..., ";
  bool same = found == want;
  if (!same && want.rfind(kAnyFirst, 0) == 0) {
    // The tail must be the whole list or start right after a separator: `..., B` accepts `B` and
    // `A, B` but not `XB`. The size test comes before the subtractions, which are unsigned and
    // would wrap around on a shorter list.
    std::string tail = want.substr(kAnyFirst.size());
    same = found == tail ||
           (found.size() > tail.size() + 2 && found.compare(found.size() - tail.size(), tail.size(), tail) == 0 &&
            found.compare(found.size() - tail.size() - 2, 2, ", ") == 0);
  }
  if (!same) return failed("expected shown " + want + " but found " + found);
  return {};
}

// One row covers a whole family of settings, since `ads` and `net` branch on later words
// themselves. A word added there also needs a mention here, as the help prints nothing but these
// texts.
constexpr Command kAds[] = {
    {"ads", "ads NETWORK KIND ready|empty",
     "whether an ad network has an ad of a kind ready, and whether its\n"
     "loads bring one: ads admob interstitial|banner, ads chartboost\n"
     "interstitial [LOCATION], ads video interstitial|rewarded, ads\n"
     "applovin interstitial|rewarded (rewarded also: failing, every load\n"
     "answers LOADFAILED); ads video ready|empty: both video kinds;\n"
     "ads applovin ready|empty: its rewarded video\n"
     "(also: ads video next finished|skipped|failed, ads applovin next\n"
     "finished|skipped: how the next video shown ends; ads applovin\n"
     "event TEXT: deliver that event text now, \\xNN for any byte;\n"
     "ads NETWORK fail TEXT: the network's next call fails with TEXT;\n"
     "ads admob banner opened|closed|left, ads admob interstitial left:\n"
     "the player opens the banner shown, closes what it opened, or\n"
     "leaves the game through it or through the open interstitial)",
     ads},
    {"net", "net reachable wifi|carrier|none",
     "what the offline device reports of its network\n"
     "(also: net ping MS|timeout|refused: how the offline ping answers)",
     net},
    {"remote", "remote KEY VALUE",
     "the remote settings answer VALUE (a whole number, true or false)\n"
     "for KEY from now on, as if fetched; remote KEY absent: its default",
     remote},
    {"display", "display WIDTH HEIGHT DPI", "the screen's size in pixels and its density", displayMetrics},
};

constexpr Expectation kAdsExpectations[] = {
    {"shown", "shown LIST",
     "the ads shown since the last expect shown, in order, as a\n"
     "comma-separated list (e.g. admob interstitial, video rewardedVideo),\n"
     "or nothing; a list that starts with \"..., \" may follow any others",
     expectShown},
};

}  // namespace

// Hands out views of the static arrays above, so the table can keep pointers to their rows.
std::span<const Command> adsCommands() { return kAds; }
std::span<const Expectation> adsExpectations() { return kAdsExpectations; }

}  // namespace app
