// The live HTTP client (libcurl's multi interface) against a real server on 127.0.0.1, friendly
// and hostile, and the promotion feed over it end to end.
#include <chrono>

#include "local_server.h"
#include "promo_fixture.h"

namespace {

using namespace promo_test;
using eng::log::contains;

// Runs the live HTTP client and the promotion feed against a server inside the test process,
// covering normal answers, broken ones, size and redirect limits and timeouts. Requests return at
// once and are completed by the frames that settle steps through, so a test reads an answer only
// after settling. The helper here builds 5000 valid entries, far over the 100 a descriptor may
// list but still under the one megabyte download cap, so such a text arrives and is refused by the
// parser.
std::string hugeList() {
  std::string list;
  for (int i = 0; i < 5000; ++i)
    list += std::string(i ? "," : "") + R"({"AppTitle": "A", "IconUrl": "http://127.0.0.1:1/i.png", "Id": "a"})";
  return list;
}

class LiveTest : public PromoTest {
 protected:
  LiveTest() : PromoTest(eng::NetMode::Live) {
    // Short enough for a test, long enough for a loaded machine to answer 127.0.0.1.
    eng::http().limits.connectTimeoutMs = 2000;
    // Bounds the whole transfer, not just silence, so that a server which keeps sending a little
    // is cut off as well.
    eng::http().limits.totalTimeoutMs = 600;
  }
  // Without a bound port no address would work, so the test ends here instead of failing on each
  // fetch.
  void SetUp() override { ASSERT_TRUE(server.up()); }

  // Fetches and steps frames until the answer; the frames themselves never wait.
  std::shared_ptr<const eng::HttpAnswer> fetch(const std::string& url, size_t cap = 1u << 20) {
    // The returned answer is shared with the client, which fills it in during later frames; the
    // cap goes with each request.
    auto answer = eng::http().get(url, cap);
    settle();
    EXPECT_TRUE(answer->done);
    return answer;
  }

  // As a member of the derived fixture it is destroyed before the PromoTest part, so the server
  // stops first.
  LocalServer server;
};

TEST_F(LiveTest, AnAnswerArrivesOnALaterFrameWithoutBlockingOne) {
  std::string url = server.put("hello.txt", "hello");
  auto answer = eng::http().get(url, 100);
  // Even a local answer may not be complete on return; it arrives through the frames below.
  EXPECT_FALSE(answer->done);
  auto before = std::chrono::steady_clock::now();
  frames(1);
  // Well under the 600 ms transfer limit, so a frame that waited for the network until its timeout
  // would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
  settle();
  ASSERT_TRUE(answer->ok) << answer->error;
  EXPECT_EQ(answer->body, "hello");
}

TEST_F(LiveTest, HostileAndBrokenServersEndInClearErrors) {
  struct Case {
    const char* what;
    std::string url;
    size_t cap;
    std::string says;
  };
  // Each case must hit its own limit. The drip sends a byte every 20 ms and so is never idle for
  // long, which leaves only the total time to end it. /hops/6 needs six redirects, one more than
  // allowed, and the redirect to a file address must be refused just like a direct one.
  const Case cases[] = {
      {"a missing file", server.url("/files/none"), 1u << 20, "HTTP status 404"},
      {"a redirect to file://", server.url("/redirect-to-file"), 1u << 20, "Protocol \"file\" not supported"},
      {"six redirects", server.url("/hops/6"), 1u << 20, "more than 5 redirects"},
      {"a slow drip", server.url("/drip"), 1u << 20, "Operation timed out"},
      {"no answer at all", server.url("/silent"), 1u << 20, "Operation timed out"},
      {"an endless body", server.url("/endless"), 1u << 20, "the answer is larger than 1048576 bytes"},
      {"a body past its cap", server.put("big", std::string(2000, 'x')), 1000, "the answer is larger than 1000 bytes"},
      {"a file address", "file:///etc/passwd", 1u << 20,
       "only http and https addresses are fetched, not file:///etc/passwd"},
      {"a closed port", "http://127.0.0.1:1/x", 1u << 20, "Failed to connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto answer = fetch(c.url, c.cap);
    EXPECT_FALSE(answer->ok);
    // Only part of the message is compared, because libcurl adds details such as times and ports.
    EXPECT_NE(answer->error.find(c.says), std::string::npos) << answer->error;
    EXPECT_TRUE(answer->body.empty());
  }
  // The accepted side of the redirect limit: exactly five hops still reach the content.
  auto five = fetch(server.url("/hops/5"));
  EXPECT_TRUE(five->ok) << five->error;
}

// The cap is inclusive, with a declared length or streamed without one: an answer of exactly
// the cap arrives whole, one byte more fails, whatever the chunk it lands in.
TEST_F(LiveTest, AnAnswerOfExactlyTheCapArrivesAndOneByteMoreDoesNot) {
  struct Case {
    const char* what;
    size_t bytes, cap;
    bool chunked;
  };
  // The server streams in chunks of 1000 bytes. So 3000 ends exactly with the third chunk, 3001
  // sends a fourth of one byte, and 2999 against a cap of 2500 passes the cap in the middle of the
  // third.
  const Case cases[] = {{"declared, at the cap", 2500, 2500, false},      {"declared, one past", 2501, 2500, false},
                        {"streamed, at the cap", 2500, 2500, true},       {"streamed, one past", 2501, 2500, true},
                        {"streamed, cap ends a chunk", 3000, 3000, true}, {"streamed, a chunk past", 3001, 3000, true},
                        {"streamed, cap in a chunk", 2999, 2500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // put serves a body of known length, so an excess can be told from the header; /chunked
    // declares none, so the bytes have to be counted as they arrive.
    std::string url = c.chunked ? server.url("/chunked/" + std::to_string(c.bytes))
                                : server.put("cap" + std::to_string(c.bytes), std::string(c.bytes, 'x'));
    auto answer = fetch(url, c.cap);
    if (c.bytes <= c.cap) {
      ASSERT_TRUE(answer->ok) << answer->error;
      EXPECT_EQ(answer->body.size(), c.bytes);
    } else {
      EXPECT_FALSE(answer->ok);
      EXPECT_EQ(answer->error, "the answer is larger than " + std::to_string(c.cap) + " bytes");
      // What was received before the cap was passed must be dropped, not handed over as a short
      // body.
      EXPECT_TRUE(answer->body.empty());
    }
  }
}

TEST_F(LiveTest, TheFeedFetchesCachesAndShowsOverRealHttp) {
  std::string list;
  for (int i = 0; i < 2; ++i) {
    // The icons are put on the server first, because the descriptor must contain their addresses
    // and the port is known only at run time.
    std::string icon = server.put("icon" + std::to_string(i) + ".png", png(16 + i, 16));
    list += std::string(i ? "," : "") + R"({"AppTitle": "A", "IconUrl": ")" + icon + R"(", "Id": "com.a.)" +
            std::to_string(i) + R"("})";
  }
  std::string desc = R"({"Version": 2, "AppsList-Android": [)" + list + "]}";
  // Assigning through the returned reference points the feed at this server; it has to happen
  // before the menu opens.
  content::promoDescriptorUrl() = server.put("desc.json", desc);
  openMenu();
  EXPECT_TRUE(contains("SelfCrossPromo: First time file load"));
  EXPECT_EQ(read(cache()), desc);
  EXPECT_EQ(read(icon(1)), png(17, 16));
  ASSERT_TRUE(promoImage().picture);
  EXPECT_EQ(promoImage().picture->height, 16);
}

TEST_F(LiveTest, ABadServerLeavesTheCacheAsItWas) {
  // The cache holds version 1 while most of the bad lists claim 9, so one accepted by mistake
  // would count as newer and replace it.
  write(cache(), descriptor(1, 1));
  write(icon(0), png(8, 8, 7));
  struct Case {
    const char* what;
    std::string url;
    const char* line;
  };
  // The second text spells version in lower case, which does not count as the required member.
  const Case cases[] = {
      {"not JSON", server.put("html", "<html>hi</html>"), "SelfCrossPromo: Error parsing downloaded descriptor file"},
      {"wrong shape", server.put("shape", R"({"version": 9})"),
       "SelfCrossPromo: Error parsing downloaded descriptor file"},
      {"a version in words", server.put("words", R"({"Version": "9", "AppsList-Android": []})"),
       "SelfCrossPromo: Error parsing downloaded descriptor file"},
      {"a huge list", server.put("huge", R"({"Version": 9, "AppsList-Android": [)" + hugeList() + "]}"),
       "SelfCrossPromo: Error parsing downloaded descriptor file"},
      {"no answer", server.url("/silent"), "SelfCrossPromo: WWW error: Operation timed out"},
      {"too large", server.url("/endless"), "SelfCrossPromo: WWW error: the answer is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the first case would use up the process's only check and the later ones would
    // send no request.
    SelfCrossPromotionHandler::_updatesChecked = false;
    eng::log::clear();
    content::promoDescriptorUrl() = c.url;
    openMenu();
    bool seen = false;
    // rfind from position 0 tests for a prefix, which lets the timeout line carry further details
    // after the expected text.
    for (const auto& line : eng::log::gameTexts()) seen |= line.rfind(c.line, 0) == 0;
    EXPECT_TRUE(seen) << c.line;
    EXPECT_EQ(read(cache()), descriptor(1, 1));
    EXPECT_EQ(read(icon(0)), png(8, 8, 7));
  }
}

TEST_F(LiveTest, ATruncatedOrFakeIconFromTheServerIsNeverCached) {
  // The first half of a real PNG starts correctly and only breaks off later, while the other file
  // has a .png name but GIF bytes. Neither name nor opening bytes may be enough for the cache.
  std::string good = png(32, 32);
  std::string list = R"({"AppTitle": "A", "IconUrl": ")" + server.put("cut.png", good.substr(0, good.size() / 2)) +
                     R"(", "Id": "a"}, {"AppTitle": "B", "IconUrl": ")" + server.put("fake.png", "GIF89a....") +
                     R"(", "Id": "b"})";
  content::promoDescriptorUrl() = server.put("d.json", R"({"Version": 1, "AppsList-Android": [)" + list + "]}");
  openMenu();
  // One line for each icon: the failure of the first does not stop the second from being tried.
  EXPECT_EQ(eng::log::count("SelfCrossPromo: Failded to load image"), 2u);
  EXPECT_FALSE(eng::fileExists(icon(0)));
  EXPECT_FALSE(eng::fileExists(icon(1)));
  // The list itself is good, but with no icon file on disk the panel stays without a picture.
  EXPECT_FALSE(promoImage().picture);
}

}  // namespace
