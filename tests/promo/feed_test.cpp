// The promotion feed against the offline stand-in: first start, cached start, the version
// rule, icons of apps that left the list, the game promoting itself, a stop half-way.
#include <algorithm>
#include <set>

#include "content/pictures.h"
#include "platform/platform.h"
#include "promo_fixture.h"

namespace {

using namespace promo_test;
using eng::log::contains;

// Checks the promotion feed from request to screen. A typical test feeds answers to the offline
// HTTP client, puts files in the data folder, loads the Menu scene and runs frames until no fetch
// is in flight, then looks at the files, the log, the requests and the panel. Answers go in before
// the scene loads, because the panel starts asking then. An icon's width is 8 plus its app index
// and its first red byte is the shade, so a test can tell which app an icon belongs to and which
// round it came from.
class FeedTest : public PromoTest {
 protected:
  // Feeds the list and icons 0 to apps - 1: serve(2, 3, 9) gives version 2 and icons 8, 9 and 10
  // pixels wide, all of shade 9. A test that wants one icon to fail feeds that icon's URL again
  // after this call, and the later answer replaces this one.
  void serve(int version, int apps, unsigned char shade = 0, const std::vector<std::string>& ids = {}) {
    eng::http().feedBody(kDescUrl, descriptor(version, apps, ids));
    for (int i = 0; i < apps; ++i) eng::http().feedBody(iconUrl(i), png(8 + i, 8, shade));
  }
  // What an earlier run left in the data folder: the descriptor and every icon.
  void cached(int version, int apps, unsigned char shade) {
    // Written straight to disk without a request, so whatever appears in `asked` later comes from
    // the panel.
    write(cache(), descriptor(version, apps));
    for (int i = 0; i < apps; ++i) write(icon(i), png(8 + i, 8, shade));
  }
  // A fresh process: nothing of the last one survives but the data folder.
  void restart() {
    // This flag is static and outlives the handler, so without the reset the next menu would not
    // ask the server again. The scene loaded next has no panel, and `asked` and the log are
    // cleared last so that nothing from the old scene counts for the new process. Fed answers,
    // opened pages and the random generator are not touched here.
    SelfCrossPromotionHandler::_updatesChecked = false;
    engine().loadSceneNow("Elsewhere");
    eng::http().asked.clear();
    eng::log::clear();
  }
};

TEST_F(FeedTest, AFirstStartDownloadsTheListAndItsIconsOneAfterAnotherAndShowsOneApp) {
  serve(3, 3);
  openMenu();
  EXPECT_TRUE(contains("SelfCrossPromo: data path: " + cache()));
  EXPECT_TRUE(contains("SelfCrossPromo: Descriptor downloaded"));
  EXPECT_TRUE(contains("SelfCrossPromo: First time file load"));
  EXPECT_EQ(read(cache()), descriptor(3, 3));
  // The whole vector is compared, so the order counts as well: the list first, then the icons by
  // index, with no repeats.
  EXPECT_EQ(eng::http().asked, (std::vector<std::string>{kDescUrl, iconUrl(0), iconUrl(1), iconUrl(2)}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read(icon(i)), png(8 + i, 8)) << i;

  auto& h = handler();
  ASSERT_TRUE(h.currentDesc());
  EXPECT_EQ(h.currentDesc()->Version, 3);
  EXPECT_EQ(h.currentDesc()->AppsCount, 3);
  EXPECT_EQ(h.currentDesc()->Items[1].AppTitle, "App 1");
  eng::Image& image = promoImage();
  ASSERT_TRUE(image.picture);
  EXPECT_TRUE(image.enabled());
  EXPECT_EQ(image.picture->pixelsPerUnit, 40);
  EXPECT_EQ(image.picture->pivotX, 0.5f);
  EXPECT_EQ(image.picture->pivotY, 0.5f);
  // The choice is random, so the test reads it back from the width: a picture 10 pixels wide is
  // app 2, and both buttons must then open the page of com.other.app2.
  const int chosen = image.picture->width - 8;
  EXPECT_TRUE(testing_support::isActive("ClosePromoButton"));
  ASSERT_TRUE(testing_support::press("PromoPlayButton"));
  ASSERT_TRUE(testing_support::press("PromoOkButton"));
  const std::string page = "https://play.google.com/store/apps/details?id=com.other.app" + std::to_string(chosen);
  EXPECT_EQ(eng::platform().openedUrls, (std::vector<std::string>{page, page}));
  // The panel's own pass after a download does not ask again.
  EXPECT_EQ(fetches(kDescUrl), 1u);
}

TEST_F(FeedTest, TheChoiceComesFromTheSeededGeneratorAndRepeats) {
  std::vector<int> picks;
  for (int run = 0; run < 2; ++run) {
    // Six seeds are played twice, giving 12 picks; the first six must equal the last six, and at
    // least two different apps must turn up among them.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      restart();
      std::error_code ec;
      // Only the list is removed, which puts each round back on the path of a first start. The
      // error_code overload reports a failure instead of throwing.
      std::filesystem::remove(cache(), ec);
      serve(1, 4);
      // Reseeding comes right before the menu opens, so no draw made earlier can shift the choice.
      engine().random.reseed(seed);
      openMenu();
      // A missing picture is recorded as -1, which the range check below rejects.
      picks.push_back(promoImage().picture ? promoImage().picture->width - 8 : -1);
    }
  }
  EXPECT_TRUE(std::equal(picks.begin(), picks.begin() + 6, picks.begin() + 6));
  EXPECT_TRUE(std::all_of(picks.begin(), picks.end(), [](int p) { return p >= 0 && p < 4; }));
  EXPECT_GT(std::set<int>(picks.begin(), picks.begin() + 6).size(), 1u);
}

TEST_F(FeedTest, AFirstStartWithoutTheServerOnlyLogsTheErrorAndWritesNothing) {
  eng::http().feedError(kDescUrl, "Cannot resolve destination host");
  openMenu();
  // gameTexts() is compared as a whole, so any further line from the game would fail the test, not
  // just a missing one.
  EXPECT_EQ(eng::log::gameTexts(),
            (std::vector<std::string>{"SelfCrossPromo: data path: " + cache(),
                                      "SelfCrossPromo: WWW error: Cannot resolve destination host"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_EQ(promoImage().picture, content::promoPlaceholderPicture());  // the scene's drawn card
  EXPECT_TRUE(promoImage().enabled());
  EXPECT_TRUE(testing_support::isActive("ClosePromoButton"));
}

TEST_F(FeedTest, ACachedStartShowsTheCacheAtOnceThenAsksTheServerOnceForTheWholeProcess) {
  cached(4, 2, 7);
  eng::http().feedBody(kDescUrl, descriptor(4, 2));
  // openMenu() is not used here because it also waits for the answers; a single frame shows what
  // the panel does from the cache alone.
  engine().loadSceneNow("Menu");
  frames(1);
  EXPECT_TRUE(promoImage().picture);  // before any answer
  EXPECT_EQ(promoImage().picture->pixels()[0], 7);
  settle();
  EXPECT_TRUE(contains("SelfCrossPromo: Downloaded version is not new."));
  EXPECT_EQ(eng::http().asked, std::vector<std::string>{kDescUrl});  // no icon fetched
  EXPECT_EQ(read(icon(0)), png(8, 8, 7));

  // Reloading the scene makes a new handler, but _updatesChecked is still set, so the count of
  // list requests stays at one.
  openMenu();
  openMenu();
  EXPECT_EQ(fetches(kDescUrl), 1u);
}

TEST_F(FeedTest, AnEqualOrLowerVersionChangesNothingWithoutLogOnInSilence) {
  for (int served : {4, 2}) {
    restart();
    cached(4, 2, 7);
    // The served list differs from the cached one in app count (1 against 2) and in shade (9
    // against 7), so a wrongly accepted list would show in the files. The served versions 4 and 2
    // cover the equal and the lower case against a cached 4.
    serve(served, 1, 9);
    openMenu();
    handler().logOn = false;
    EXPECT_EQ(read(cache()), descriptor(4, 2));
    EXPECT_EQ(read(icon(1)), png(9, 8, 7));
    EXPECT_EQ(fetches(iconUrl(0)), 0u);
  }
  restart();
  cached(4, 2, 7);
  serve(4, 2);
  engine().loadSceneNow("Menu");
  // Set between loading the scene and the first frame: the handler exists by now, and the lines
  // checked below would otherwise be logged during settle().
  handler().logOn = false;
  settle();
  EXPECT_FALSE(contains("SelfCrossPromo: Downloaded version is not new."));
  EXPECT_FALSE(contains("SelfCrossPromo: data path: " + cache()));
}

TEST_F(FeedTest, AHigherVersionWithFewerAppsDeletesTheLeftOverIconsAndFetchesTheRestAgain) {
  // Five cached icons against three served: indexes 3 and 4 must go, while 0 to 2 exist already
  // but must be fetched again, since a new version may put another app under the same index. Shade
  // 9 in place of 7 proves the replacement.
  cached(1, 5, 7);
  serve(2, 3, 9);
  openMenu();
  EXPECT_EQ(read(cache()), descriptor(2, 3));
  EXPECT_FALSE(eng::fileExists(icon(3)));
  EXPECT_FALSE(eng::fileExists(icon(4)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read(icon(i)), png(8 + i, 8, 9)) << i;
    EXPECT_EQ(fetches(iconUrl(i)), 1u) << i;
  }
  EXPECT_EQ(handler().currentDesc()->AppsCount, 3);
  EXPECT_EQ(promoImage().picture->pixels()[0], 9);
  // One request for the list plus three for icons.
  EXPECT_EQ(eng::http().asked.size(), 4u);  // the forced pass does not ask for the list again
}

TEST_F(FeedTest, TheGameNeverPromotesItselfButItsButtonsStillOpenItsOwnPage) {
  // The only app in the list carries the game's own package id, so after leaving it out nothing
  // remains to show.
  serve(1, 1, 0, {eng::platform().packageId});
  openMenu();
  EXPECT_FALSE(testing_support::isActive("ClosePromoButton"));
  EXPECT_FALSE(promoImage().enabled());
  ASSERT_TRUE(testing_support::press("PromoOkButton"));
  EXPECT_EQ(eng::platform().openedUrls,
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + eng::platform().packageId});
}

TEST_F(FeedTest, AnIdFromTheServerStaysOneQueryValue) {
  // The id holds characters that have a meaning in a URL. Unescaped, the "&" would begin a second
  // query parameter and the "#" would cut off the rest; escaped as %26 and %23 they stay part of
  // the id.
  serve(1, 1, 0, {"x&next=https://evil.test/#"});
  openMenu();
  ASSERT_TRUE(testing_support::press("PromoPlayButton"));
  EXPECT_EQ(eng::platform().openedUrls,
            std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=x%26next%3Dhttps%3A%2F%2Fevil.test%2F%23"});
}

TEST_F(FeedTest, AStopBetweenTheNewListAndItsIconsKeepsTheNewListAndFetchesOnlyTheMissingIcons) {
  cached(1, 2, 7);
  serve(2, 4, 9);
  engine().loadSceneNow("Menu");
  // The list arrives and is written; the process stops before the first icon's answer.
  while (read(cache()) != descriptor(2, 4)) frames(1);
  restart();
  EXPECT_EQ(read(icon(0)), png(8, 8, 7));

  // A third shade tells the two processes apart: 7 is from the old cache, 9 would come from the
  // interrupted run and 5 from this one. The cached version now equals the served one, so the list
  // counts as not new and only indexes 2 and 3, which have no file, are fetched.
  serve(2, 4, 5);
  openMenu();
  EXPECT_EQ(handler().currentDesc()->Version, 2);
  EXPECT_EQ(read(icon(0)), png(8, 8, 7));  // an old icon under the index stays
  EXPECT_EQ(read(icon(1)), png(9, 8, 7));
  EXPECT_EQ(read(icon(2)), png(10, 8, 5));
  EXPECT_EQ(read(icon(3)), png(11, 8, 5));
  EXPECT_EQ(fetches(iconUrl(0)) + fetches(iconUrl(1)), 0u);
  EXPECT_TRUE(contains("SelfCrossPromo: Downloaded version is not new."));
}

// An icon is decoded on the frame that shows it: one of exactly the icon cap is shown, a row
// more is refused with a line saying why, downloaded or found in the cache.
TEST_F(FeedTest, AnIconOfExactlyTheIconCapIsShownAndALargerOneRefused) {
  // 1024 x 1024 is 1048576 pixels, exactly the cap; one more row makes 1049600 and is refused.
  const std::string atCap = png(1024, 1024, 3);
  const std::string past = png(1024, 1025, 4);
  eng::http().feedBody(kDescUrl, descriptor(1, 2));
  eng::http().feedBody(iconUrl(0), atCap);
  eng::http().feedBody(iconUrl(1), past);
  openMenu();
  EXPECT_EQ(read(icon(0)), atCap);
  EXPECT_FALSE(eng::fileExists(icon(1)));
  EXPECT_TRUE(contains("SelfCrossPromo: icon 1 from " + iconUrl(1) +
                       " is PNG image of 1024 x 1025 pixels, more than the 1048576 pixels accepted"));

  // Puts the refused bytes on disk directly, so that GetSprite() meets them without the check made
  // on download.
  write(icon(1), past);
  std::shared_ptr<const eng::Picture> shown = SelfCrossPromoUtils::GetSprite(0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->height, 1024);
  EXPECT_FALSE(SelfCrossPromoUtils::GetSprite(1)) << "an older run's oversized icon is not decoded either";
}

// The icon checked when it arrived is the one shown: no second decode of the same bytes.
TEST_F(FeedTest, EachIconIsDecodedOnce) {
  serve(1, 1);
  // The counter is read before and after, so only the difference matters and decodes made earlier
  // do not disturb the result.
  size_t before = eng::decodedPictures();
  openMenu();
  ASSERT_TRUE(promoImage().picture);
  EXPECT_EQ(eng::decodedPictures() - before, 1u) << "downloaded, checked and shown";

  restart();
  before = eng::decodedPictures();
  openMenu();
  ASSERT_TRUE(promoImage().picture);
  EXPECT_EQ(eng::decodedPictures() - before, 1u) << "a cached start decodes only the chosen icon";
}

// The stand-in keeps the live client's inclusive cap.
TEST_F(FeedTest, AnOfflineAnswerOfExactlyTheCapArrivesAndOneByteMoreDoesNot) {
  // Covers an empty body, one byte below the cap, the cap itself and one byte above. A refused
  // answer is still done, but it has no body and carries an error; an empty one is a success.
  for (size_t bytes : {size_t{0}, size_t{999}, size_t{1000}, size_t{1001}}) {
    SCOPED_TRACE(bytes);
    eng::http().feedBody("http://cap.test/x", std::string(bytes, 'x'));
    auto answer = eng::http().get("http://cap.test/x", 1000);
    settle();
    ASSERT_TRUE(answer->done);
    EXPECT_EQ(answer->ok, bytes <= 1000);
    EXPECT_EQ(answer->body.size(), bytes <= 1000 ? bytes : 0);
    if (bytes > 1000) {
      EXPECT_EQ(answer->error, "the answer is larger than 1000 bytes");
    }
  }
}

TEST_F(FeedTest, AnIconThatFailsIsLoggedAndTheOthersAreStillFetched) {
  serve(1, 3);
  // These two lines must follow serve(), as they replace the good answers it fed for icons 1 and
  // 2. The load failure is then logged twice, once for the failed request and once for the refused
  // bytes.
  eng::http().feedError(iconUrl(1), "HTTP status 404");
  eng::http().feedBody(iconUrl(2), "<html>not an icon</html>");
  openMenu();
  EXPECT_TRUE(contains("SelfCrossPromo: WWW error: HTTP status 404"));
  EXPECT_EQ(eng::log::count("SelfCrossPromo: Failded to load image"), 2u);
  EXPECT_TRUE(eng::fileExists(icon(0)));
  EXPECT_FALSE(eng::fileExists(icon(1)));
  // Bytes that are not a picture never take an icon's place.
  EXPECT_FALSE(eng::fileExists(icon(2)));
  EXPECT_EQ(fetches(iconUrl(2)), 1u);
}

TEST_F(FeedTest, ANonPngIconKeepsTheGoodOneOfTheLastList) {
  cached(1, 1, 7);
  serve(2, 1);
  // The PNG signature and header chunk take 33 bytes, so 40 bytes look like a PNG at the start but
  // lack the pixel data. Version 2 forces the fetch, and the old file must survive the failed
  // replacement.
  eng::http().feedBody(iconUrl(0), png(8, 8).substr(0, 40));  // truncated
  openMenu();
  EXPECT_EQ(read(icon(0)), png(8, 8, 7));
  EXPECT_TRUE(contains("SelfCrossPromo: Failded to load image"));
  EXPECT_EQ(promoImage().picture->pixels()[0], 7);
}

TEST_F(FeedTest, ACachedListThatDoesNotParseStopsTheFeedForThisProcess) {
  write(cache(), R"({"Version": 3, "AppsList-Andr)");
  // A newer list is on offer, so the empty `asked` below shows that the feed stopped and not that
  // there was nothing to fetch.
  serve(5, 1);
  openMenu();
  EXPECT_EQ(eng::log::gameTexts(),
            (std::vector<std::string>{"SelfCrossPromo: Json parse error", "SelfCrossPromo: desciptor is NULL",
                                      "SelfCrossPromo: data path: " + cache()}));
  EXPECT_TRUE(eng::http().asked.empty());
}

// An icon that did not arrive (a failed fetch, or bytes refused as no picture) is said by its
// two lines; the chosen app then shows no picture, without a third line about opening the file
// that was never written.
TEST_F(FeedTest, AnIconThatDidNotArriveIsNoPictureAndNoThirdLine) {
  write(cache(), descriptor(1, 2));
  eng::http().feedError(iconUrl(0), "timed out");
  eng::http().feedBody(iconUrl(1), "<html>not an icon</html>");
  eng::http().feedBody(kDescUrl, descriptor(1, 2));
  std::vector<int> shown;
  // Which app is chosen depends on the seed, so seeds are tried until both have come up, eight at
  // the most. The icons never reach the disk, so each round requests them again and logs the same
  // errors.
  for (uint64_t seed = 1; seed <= 8 && shown.size() < 2; ++seed) {
    SelfCrossPromotionHandler::_updatesChecked = false;
    engine().loadSceneNow("Elsewhere");
    eng::log::clear();
    engine().random.reseed(seed);
    openMenu();
    eng::platform().openedUrls.clear();
    ASSERT_TRUE(testing_support::press("PromoPlayButton"));
    ASSERT_EQ(eng::platform().openedUrls.size(), 1u);
    // There is no picture whose width could tell the app, so its index is read from the last digit
    // of the opened page's id. That works only for fewer than ten apps.
    const int chosen = eng::platform().openedUrls[0].back() - '0';
    if (std::find(shown.begin(), shown.end(), chosen) != shown.end()) continue;
    shown.push_back(chosen);
    SCOPED_TRACE("app " + std::to_string(chosen) + " chosen");
    std::vector<std::string> errors;
    for (const eng::LogLine& line : eng::log::lines())
      if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "SelfCrossPromo: WWW error: timed out", "SelfCrossPromo: Failded to load image",
                          "SelfCrossPromo: icon 1 from " + iconUrl(1) + " is not a PNG image: Not a PNG file",
                          "SelfCrossPromo: Failded to load image"}));
    EXPECT_FALSE(promoImage().picture);
  }
  EXPECT_EQ(shown.size(), 2u) << "both apps were chosen once";
}

// A cached icon that no longer opens, with no download to explain it, is the picture's error.
TEST_F(FeedTest, ACachedIconThatDoesNotDecodeAtDisplayIsAnErrorAndNoPicture) {
  cached(1, 1, 7);
  // The file exists and the version is not new, so no icon is fetched; the damage shows only when
  // the picture is decoded for display.
  write(icon(0), "damaged");
  eng::http().feedBody(kDescUrl, descriptor(1, 1));
  openMenu();
  EXPECT_EQ(eng::log::count("SelfCrossPromo: Failded to load image"), 0u);
  EXPECT_FALSE(promoImage().picture);
  bool said = false;
  for (const eng::LogLine& line : eng::log::lines()) said = said || line.text.find("not a PNG") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(FeedTest, AnEmptyListShowsAnEmptyPanelWhoseButtonsLeadNowhere) {
  serve(1, 0);
  openMenu();
  EXPECT_TRUE(contains("SelfCrossPromo: the list has no apps to show"));
  EXPECT_FALSE(promoImage().enabled());
  // The press itself succeeds, so the button is there; it just has no app page to open, unlike the
  // case where the game finds only itself in the list.
  ASSERT_TRUE(testing_support::press("PromoPlayButton"));
  EXPECT_TRUE(eng::platform().openedUrls.empty());
}

TEST_F(FeedTest, ADownloadedTextThatIsNoDescriptorLeavesTheCacheAlone) {
  cached(1, 1, 7);
  // The list is parsed before it replaces the cache, so a web page sent in its place costs neither
  // the cached list nor its icon.
  eng::http().feedBody(kDescUrl, "<html>captive portal</html>");
  openMenu();
  EXPECT_TRUE(contains("SelfCrossPromo: Json parse error"));
  EXPECT_TRUE(contains("SelfCrossPromo: Error parsing downloaded descriptor file"));
  EXPECT_EQ(read(cache()), descriptor(1, 1));
  EXPECT_EQ(promoImage().picture->pixels()[0], 7);
}

}  // namespace
