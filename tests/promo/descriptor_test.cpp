// parseResponse on good and bad descriptors: every bad one is the one error line and none.
#include <string>

#include "promo/SelfCrossPromotionHandler.h"
#include "support/fixtures.h"

namespace {

// Feeds descriptor texts to SelfCrossPromotionHandler::parseResponse and checks both the optional
// it returns and what it logged. The helper here builds lists of a given length, with which the
// tests stand on either side of the limit: 100 apps pass, 101 do not. All tests read the one
// engine log, so it is cleared before each test and again before each case of a table; otherwise
// the exact comparisons would also see the lines of earlier cases.
std::string apps(int n) {
  std::string list;
  for (int i = 0; i < n; ++i)
    list += std::string(i ? "," : "") + R"({"AppTitle":"t","IconUrl":"http://a/i.png","Id":"x"})";
  return "[" + list + "]";
}

struct Bad {
  const char* why;
  // Owns its text, since some cases are put together at run time from apps() or repeated brackets.
  std::string json;
};

class DescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::clear(); }
};

TEST_F(DescriptorTest, AGoodDescriptorGivesVersionCountAndItemsInOrder) {
  // The iOS list comes first and its item lacks IconUrl and Id, so this parses only if that list
  // is left alone. The unknown Extra member must not spoil its item either.
  auto d = SelfCrossPromotionHandler::parseResponse(
      R"({"Version": 7, "AppsList-iOS": [{"AppTitle": "ignored"}], "AppsList-Android": [
          {"AppTitle": "One", "IconUrl": "http://a/1.png", "Id": "com.a.one"},
          {"AppTitle": "Two", "IconUrl": "http://a/2.png", "Id": "com.a.two", "Extra": 1}]})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Version, 7);
  EXPECT_EQ(d->AppsCount, 2);
  ASSERT_EQ(d->Items.size(), 2u);
  EXPECT_EQ(d->Items[1].AppTitle, "Two");
  EXPECT_EQ(d->Items[1].IconUrl, "http://a/2.png");
  EXPECT_EQ(d->Items[1].Id, "com.a.two");
  d->Print();
  d->Items[0].Print();
  // The whole game log is compared, so this also shows that a good parse adds no line of its own:
  // the two texts come from the two Print calls.
  EXPECT_EQ(eng::log::gameTexts(), (std::vector<std::string>{"Version: 7, AppsCount: 2",
                                                             "Title: One, icon url: http://a/1.png, id: com.a.one"}));
}

TEST_F(DescriptorTest, AnEmptyOrMissingListIsAListOfNoApps) {
  for (const char* json : {R"({"Version": 1, "AppsList-Android": []})", R"({"Version": 1})"}) {
    auto d = SelfCrossPromotionHandler::parseResponse(json);
    ASSERT_TRUE(d) << json;
    EXPECT_EQ(d->AppsCount, 0);
    EXPECT_TRUE(d->Items.empty());
  }
  // A fractional version is accepted and loses its fraction, 2.9 becoming 2, and a list of exactly
  // 100 apps is still taken whole.
  auto d = SelfCrossPromotionHandler::parseResponse(R"({"Version": 2.9, "AppsList-Android": )" + apps(100) + "}");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Version, 2);
  EXPECT_EQ(d->AppsCount, 100);
}

TEST_F(DescriptorTest, BadDescriptorsAreOneErrorLineAndNone) {
  // The version 4294967296 is 2 to the 32nd, which would turn into 0 if it were merely cut to 32
  // bits. A missing list is fine, but one of the wrong type or with a single bad item refuses the
  // whole descriptor.
  const Bad cases[] = {
      {"empty", ""},
      {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
      {"torn", R"({"Version": 3, "AppsList-Andr)"},
      {"an array", "[1, 2]"},
      {"no version", R"({"AppsList-Android": []})"},
      {"a version in words", R"({"Version": "3", "AppsList-Android": []})"},
      {"a version past 32 bits", R"({"Version": 4294967296, "AppsList-Android": []})"},
      {"a null version", R"({"Version": null})"},
      {"a list that is an object", R"({"Version": 1, "AppsList-Android": {"AppTitle": "x"}})"},
      {"an item without Id", R"({"Version": 1, "AppsList-Android": [{"AppTitle": "t", "IconUrl": "u"}]})"},
      {"an item with a numeric Id",
       R"({"Version": 1, "AppsList-Android": [{"AppTitle": "t", "IconUrl": "u", "Id": 5}]})"},
      {"an item that is a string", R"({"Version": 1, "AppsList-Android": ["com.a.b"]})"},
      {"a huge list", R"({"Version": 1, "AppsList-Android": )" + apps(101) + "}"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.why);
    eng::log::clear();
    EXPECT_FALSE(SelfCrossPromotionHandler::parseResponse(c.json));
    // This holds for the deep nesting case too, so the message about depth is not among the game's
    // own texts; the next test looks for it in the full log.
    EXPECT_EQ(eng::log::gameTexts(), std::vector<std::string>{"SelfCrossPromo: Json parse error"});
  }
}

// The depth is checked before parsing: a descriptor may nest as deep as the cap in a member
// the game does not read, not one level more; brackets inside strings are text; one too deep
// never reaches the parser.
TEST_F(DescriptorTest, NestingIsCappedBeforeParsing) {
  // The object itself is the first level, so nested(16) adds 15 arrays inside it. levels must be
  // at least 2, or the member would have no value.
  auto nested = [](int levels) {  // inside the descriptor's own object
    return R"({"Version": 1, "AppsList-iOS": )" + std::string(static_cast<size_t>(levels - 1), '[') +
           std::string(static_cast<size_t>(levels - 1), ']') + "}";
  };
  struct Case {
    const char* what;
    std::string json;
    bool accepted;
  };
  // In the string case the real nesting is three levels: object, list, item. The escaped quote
  // between the brackets and the braces checks that the depth count does not take it for the
  // string's end.
  const Case cases[] = {
      {"at the cap", nested(16), true},
      {"one past", nested(17), false},
      {"brackets in a string",
       R"({"Version": 1, "AppsList-Android": [{"AppTitle": "[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{", )"
       R"("IconUrl": "u", "Id": "x"}]})",
       true},
      {"a megabyte deep", std::string(1u << 19, '[') + std::string(1u << 19, ']'), false},
      // Torn past the cap: refused for its depth, so the parser, which would meet the tear,
      // never read it.
      {"deep and torn", std::string(17, '[') + "x", false},
      {"a megabyte deep and torn", std::string(1u << 19, '{') + "\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::log::clear();
    EXPECT_EQ(SelfCrossPromotionHandler::parseResponse(c.json).has_value(), c.accepted);
    // Each refusal in this table is for depth, so the depth message must appear exactly when the
    // descriptor is refused.
    bool said = false;
    for (const auto& l : eng::log::lines()) said |= l.text.find("nested deeper than 16 levels") != std::string::npos;
    EXPECT_EQ(said, !c.accepted);
  }
}

}  // namespace
