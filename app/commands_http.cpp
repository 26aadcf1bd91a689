// Script commands for the outside world of HTTP: feeding the offline stand-in, letting fetches
// finish, and checking the files the game keeps in its data folder.
#include <string>

#include "command_table.h"
#include "content/pictures.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "platform/http.h"
#include "platform/net_mode.h"
#include "engine/png.h"
#include "engine/ui.h"
#include "session.h"

namespace app {
namespace {

// A fed file is read whole when fed; more than this is no answer a fetch would accept.
constexpr size_t kMaxFedBytes = 16u << 20;
// The limit for each side of a fed picture, not for its area.
constexpr int kMaxFedPixels = 4096;
// `http wait` gives up after this many frames (a fetch ends at its total time-out long before).
constexpr int kMaxWaitFrames = 1'000'000;

// The picture a fed image answers: an app icon drawn for its address, so two icons differ.
std::string iconPng(const std::string& url, int w, int h) {
  // A 32-bit FNV-1a hash of the address. The unsigned product is meant to wrap, and the same
  // address gives the same seed and so the same icon in every run.
  uint32_t seed = 2166136261u;
  // Reading the bytes as unsigned matters: a negative char would be sign-extended and change the
  // upper bits of the hash as well.
  for (unsigned char c : url) seed = (seed ^ c) * 16777619u;
  return eng::encodePng(content::appIcon(w, h, seed));
}

// The same wording serves as the prompt for a missing word and as the name in the error for a bad
// one. Zero and negative sizes are refused along with too large ones.
int needSize(Args& a, const char* what) {
  std::string w = a.need(what);
  auto n = parseNumber<int>(w);
  if (!n || *n < 1 || *n > kMaxFedPixels)
    throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for http (1 to " + std::to_string(kMaxFedPixels) +
                   ")");
  return *n;
}

Outcome waitForFetches(Session& s) {
  eng::Http& client = eng::http();
  for (int i = 0; i < kMaxWaitFrames; ++i) {
    // The step comes before the test, so a fetch that this very frame starts is still waited for.
    // It also means that at least one frame runs, even with nothing in flight.
    s.engine().step();
    if (client.inFlight() == 0) return {};
    // Lets the client wait for activity between frames, so that the loop does not use up its
    // frames while an answer is still on its way.
    client.waitForActivity(50);
  }
  return failed("expected every fetch answered within " + std::to_string(kMaxWaitFrames) + " frames but found " +
                std::to_string(client.inFlight()) + " still in flight");
}

Outcome http(Session& s, Args& a) {
  std::string url = a.need("an address, or wait");
  // Tested before the answer kind and the network mode, so waiting also works with live fetches.
  if (url == "wait") {
    a.end();
    return waitForFetches(s);
  }
  std::string kind = a.need("what answers it (file, text, image or error)");
  // A misspelt kind is reported first, in live mode too, where the next test would otherwise
  // complain about the mode.
  if (kind != "file" && kind != "text" && kind != "image" && kind != "error")
    throw ArgError("bad answer " + quoted(kind) + " for http (file, text, image or error)");
  if (eng::netMode() == eng::NetMode::Live)
    throw ArgError("http " + kind + " feeds the offline stand-in; with --net live the real server answers");
  eng::Http& client = eng::http();
  if (kind == "file") {
    std::string path = a.name("a file name");
    std::string error;
    // The bytes are taken at this moment, so changing the file later in the script does not change
    // the answer.
    auto bytes = eng::readFile(path, kMaxFedBytes, error);
    if (!bytes) throw ArgError("http " + url + " file: " + error);
    client.feedBody(url, std::move(*bytes));
  } else if (kind == "text") {
    // An empty text is accepted here as an empty body, whereas an error must have a text.
    client.feedBody(url, a.text());
  } else if (kind == "image") {
    // Width and height are read in separate statements because the order in which call arguments
    // are evaluated is not fixed, and the words must be taken in order.
    int w = needSize(a, "width");
    int h = needSize(a, "height");
    a.end();
    client.feedBody(url, iconPng(url, w, h));
  } else {
    std::string text = a.text();
    if (text.empty()) throw ArgError("http " + url + " error needs a text");
    client.feedError(url, std::move(text));
  }
  return {};
}

// A plain name in the data folder: a script cannot look outside it.
std::string dataFileName(Args& a) {
  std::string name = a.need("a file name");
  // The two dot names hold no slash, so they need tests of their own.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    throw ArgError("bad file name " + quoted(name) + " for expect file (a name in the data folder)");
  return name;
}

Outcome expectFile(Session&, Args& a) {
  std::string name = dataFileName(a);
  bool wanted = needChoice(a, "state", "exists", "absent");
  a.end();
  // Asks only whether the file is there; its contents play no part.
  bool there = eng::fileExists(eng::dataPath(name));
  if (there == wanted) return {};
  return failed("expected file " + quoted(name) +
                (wanted ? " in the data folder but found none" : " absent but found it"));
}

Outcome expectFetched(Session&, Args& a) {
  std::string url = a.need("an address");
  std::string w = a.need("a count");
  auto want = parseNumber<long long>(w);
  if (!want || *want < 0) throw ArgError("bad count " + quoted(w) + " for expect fetched");
  a.end();
  long long n = 0;
  // Each match adds one, as true counts as 1. The addresses must be equal to the last character,
  // so a different query string counts as another address.
  for (const auto& asked : eng::http().asked) n += asked == url;
  if (n == *want) return {};
  return failed("expected " + quoted(url) + " fetched " + w + " times but found " + std::to_string(n));
}

Outcome expectPicture(Session& s, Args& a) {
  std::string name = a.need("an image name");
  std::string w = a.need("a width, or none");
  // An empty width stands for "none". The test below lets width and height through only together,
  // so once width is set, height may be dereferenced too.
  std::optional<int> width, height;
  if (w != "none") {
    width = parseNumber<int>(w);
    std::string h = a.need("a height");
    height = parseNumber<int>(h);
    if (!width || !height) throw ArgError("bad size " + quoted(w + " " + h) + " for expect picture");
  }
  a.end();
  const eng::Object* o = s.engine().find(name);
  const auto* image = o ? o->get<eng::Image>() : nullptr;
  if (!image) return failed("expected an active image " + quoted(name) + " but found none");
  // An image that is switched off counts as showing nothing, even if it still holds a picture, so
  // "none" holds for it. The message tells the two cases apart.
  const eng::Picture* p = image->enabled() ? image->picture.get() : nullptr;
  std::string found = p                  ? std::to_string(p->width) + " " + std::to_string(p->height)
                      : image->enabled() ? "none"
                                         : "none (the image is switched off)";
  if (!width) {
    if (!p) return {};
    return failed("expected image " + quoted(name) + " to show no picture but found one of " + found);
  }
  // Both sides must match exactly in pixels; there is no tolerance for a scaled picture.
  if (p && p->width == *width && p->height == *height) return {};
  return failed("expected image " + quoted(name) + " to show a picture of " + w + " " + std::to_string(*height) +
                " but found " + found);
}

constexpr Command kHttp[] = {
    {"http", "http URL file PATH",
     "offline: fetching URL answers the bytes of file PATH (read now)\n"
     "(also: http URL text TEXT: answers TEXT; http URL image W H: a\n"
     "W x H PNG picture; http URL error TEXT: the fetch fails with TEXT;\n"
     "http wait: advance frames until no fetch is in flight)",
     http},
};

constexpr Expectation kHttpExpectations[] = {
    {"file", "file NAME exists|absent", "the file NAME in the data folder exists, or does not", expectFile},
    {"fetched", "fetched URL N", "URL was fetched N times in this run", expectFetched},
    {"picture", "picture NAME W H",
     "the active image NAME shows a picture W x H pixels in size\n(or: expect picture NAME none)", expectPicture},
};

}  // namespace

// As with the other command files, the spans refer to tables that live as long as the program.
std::span<const Command> httpCommands() { return kHttp; }
std::span<const Expectation> httpExpectations() { return kHttpExpectations; }

}  // namespace app
