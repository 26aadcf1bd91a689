// The ad configuration and the remote settings it reads: the JSON file in the data folder,
// bad files and values, and the live fetch against a server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "ads/Lovin_Kestrix.h"
#include "ads_fixture.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"
#include "platform/remote_settings.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory that belongs to one test and is removed with its contents afterwards, so
// no settings file carries over to another test.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the six X characters in place, so the string has to be writable and is the
    // finished path afterwards. If it fails, the path stays empty.
    std::string pattern = (fs::temp_directory_path() / "waterpark-ads-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    std::error_code ec;
    // The overload with an error code does not report a failed removal by throwing, which inside a
    // destructor would end the program.
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file() const { return eng::remoteSettingsPathIn(path_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line runs. Binary mode keeps the bytes as given, which the exact comparisons with read()
  // rely on.
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// Accepts only lines that are both from the platform and at error level, so the same words in an
// ordinary log line do not satisfy a test.
bool platformErrorContaining(const std::string& part) {
  for (const auto& l : eng::log::lines())
    if (l.platform && l.level == eng::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
  return false;
}

// Settings read from a file need an engine made after the data folder is set.
class RemoteFile : public testing::Test {
 protected:
  // Clearing the log keeps errors from earlier tests out of platformErrorContaining.
  RemoteFile() {
    eng::setDataFolder(folder.path());
    eng::log::clear();
  }
  // Settings, data folder and network mode are shared by the whole process, so they are put back
  // for the next test. This runs before the folder member is destroyed, so the engine no longer
  // points at the directory when it is removed.
  ~RemoteFile() override {
    eng::netSettings() = eng::NetSettings{};
    eng::setDataFolder("");
    eng::setNetMode(eng::NetMode::Offline);
  }
  // A configuration object made in a fresh engine, as a scene's creation makes it.
  void configure(std::unique_ptr<eng::Engine>& e) {
    e = std::make_unique<eng::Engine>();
    // Creating the object is enough to fill the class-wide fields; the file tests check them
    // without stepping a frame.
    auto& ids = e->create("AdsIds").add<AdsIds_Kestrix>();
    (void)ids;
  }
  // Frames until the live fetch has been answered and taken; the frames themselves never wait.
  static void settle(eng::Engine& e) {
    // The bound turns a fetch that never ends into a test failure instead of a hang.
    for (int i = 0; i < 100000; ++i) {
      e.step();
      if (eng::http().inFlight() == 0) {
        // One more step, so that an answer which came in during the last one is also taken.
        e.step();
        return;
      }
      eng::http().waitForActivity(20);
    }
    FAIL() << "the fetch is still in flight";
  }
  Folder folder;
};

TEST_F(RemoteFile, TheEightKeysComeFromTheFileInTableOrderIntoTheirFields) {
  // The priorities differ from the defaults 0 to 4 in every place, so a key that was skipped or
  // swapped shows up. Two keys are not spelled like their fields: "CB_promotion" fills
  // CB_Promotion and "BannerView" fills BannerStatus.
  folder.write(R"({"AdPriority0": 3, "AdPriority1": 2, "AdPriority2": 1, "AdPriority3": 0, "AdPriority4": 9,
                   "CB_promotion": true, "Ads_Status": true, "BannerView": true, "Other": "x"})");
  std::unique_ptr<eng::Engine> e;
  configure(e);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 3);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority1, 2);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority2, 1);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority3, 0);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority4, 9);
  EXPECT_TRUE(AdsIds_Kestrix::CB_Promotion);
  EXPECT_TRUE(AdsIds_Kestrix::Ads_Status);
  EXPECT_TRUE(AdsIds_Kestrix::BannerStatus);
}

// Keys the service does not know read the defaults of the table, each its own.
TEST_F(RemoteFile, EveryKeyTheFileLacksReadsItsOwnDefault) {
  folder.write(R"({"Other": 7})");
  std::unique_ptr<eng::Engine> e;
  configure(e);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 0);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority1, 1);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority2, 2);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority3, 3);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority4, 4);
  EXPECT_FALSE(AdsIds_Kestrix::CB_Promotion);
  EXPECT_FALSE(AdsIds_Kestrix::Ads_Status);
  EXPECT_FALSE(AdsIds_Kestrix::BannerStatus);
}

TEST_F(RemoteFile, AMalformedFileIsAnErrorEveryKeyReadsItsDefaultAndTheFileStays) {
  // Cut off inside "true", after a complete AdPriority0 of 3. The expected 0 shows that nothing
  // before the break is used either.
  const std::string broken = R"({"AdPriority0": 3, "Ads_Status": tru)";
  folder.write(broken);
  // Neither the default nor the value in the file, so reading 0 afterwards proves that the default
  // was really written.
  AdsIds_Kestrix::AdPriority0 = 7;
  std::unique_ptr<eng::Engine> e;
  configure(e);
  EXPECT_TRUE(platformErrorContaining("is not valid JSON"));
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 0);
  EXPECT_FALSE(AdsIds_Kestrix::Ads_Status);
  EXPECT_EQ(folder.read(), broken);
}

struct WrongType {
  const char* name;
  const char* json;
  // A piece of the expected message, enough to tell the kinds of error apart.
  const char* error;
};

class RemoteWrongType : public RemoteFile, public testing::WithParamInterface<WrongType> {};

TEST_P(RemoteWrongType, IsAnErrorAndTheKeysDefault) {
  folder.write(GetParam().json);
  std::unique_ptr<eng::Engine> e;
  configure(e);
  EXPECT_TRUE(platformErrorContaining(GetParam().error)) << GetParam().json;
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 0);
  EXPECT_FALSE(AdsIds_Kestrix::Ads_Status);
  // The files leave this key out, so its own default of 1 shows that the bad neighbours did not
  // disturb it.
  EXPECT_EQ(AdsIds_Kestrix::AdPriority1, 1) << "the other keys are read as usual";
}

// 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, the same as the default,
// so the error message is what proves the refusal. 3.0 is refused although its value is whole,
// because of how it is written.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteWrongType,
    testing::Values(WrongType{"stringForInt", R"({"AdPriority0": "3", "Ads_Status": 1})", "holds a string"},
                    WrongType{"fraction", R"({"AdPriority0": 2.5, "Ads_Status": "yes"})", "with a fraction"},
                    WrongType{"outOfRange", R"({"AdPriority0": 4294967296, "Ads_Status": null})", "out of range"},
                    WrongType{"hugeWithAnExponent", R"({"AdPriority0": 1e300, "Ads_Status": 0})",
                              "holds a whole number out of range, not a 32"},
                    WrongType{"wholeWithAPoint", R"({"AdPriority0": 3.0, "Ads_Status": 1})",
                              "holds a number written with a point or an exponent, not a 32"},
                    WrongType{"boolForInt", R"({"AdPriority0": true, "Ads_Status": [true]})", "a boolean, not a 32"},
                    WrongType{"notAnObject", R"([1, 2])", "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ends of a 32-bit whole number are read as they stand; one past either end is refused.
struct IntEnd {
  const char* name;
  const char* json;
  // What AdPriority0 holds afterwards; a refused number leaves the default 0.
  int reads;
  bool refused;
};

class RemoteIntEnds : public RemoteFile, public testing::WithParamInterface<IntEnd> {};

TEST_P(RemoteIntEnds, AreReadToTheLastAndRefusedOnePast) {
  folder.write(GetParam().json);
  std::unique_ptr<eng::Engine> e;
  configure(e);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, GetParam().reads) << GetParam().json;
  EXPECT_EQ(platformErrorContaining("out of range"), GetParam().refused) << GetParam().json;
}

// 2147483648 is one more than INT_MAX. Wrapped round it would read as INT_MIN, so the expected 0
// tells a refusal from an overflow.
INSTANTIATE_TEST_SUITE_P(Values, RemoteIntEnds,
                         testing::Values(IntEnd{"intMax", R"({"AdPriority0": 2147483647})", INT_MAX, false},
                                         IntEnd{"intMin", R"({"AdPriority0": -2147483648})", INT_MIN, false},
                                         IntEnd{"pastIntMax", R"({"AdPriority0": 2147483648})", 0, true},
                                         IntEnd{"pastIntMin", R"({"AdPriority0": -2147483649})", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteFile, WithoutANetworkTheBuiltInPrioritiesApplyAndTheSwitchesKeepTheirValues) {
  // The file, the values set below and the expected results are chosen to differ. AdPriority0 is 3
  // in the file and 2 beforehand, so 0 can only be the built-in one; Ads_Status is false in the
  // file, so true means it was left alone.
  folder.write(R"({"AdPriority0": 3, "CB_promotion": true, "Ads_Status": false})");
  auto e = std::make_unique<eng::Engine>();
  AdsIds_Kestrix::AdPriority0 = 2;
  AdsIds_Kestrix::CB_Promotion = true;
  AdsIds_Kestrix::Ads_Status = true;
  eng::scriptedNetwork()->reach = eng::Reachability::NotReachable;
  // Made switched off, so its identifiers are in place before it is created.
  eng::Object& holder = e->create("AdsIds");
  holder.setActive(false);
  holder.add<AdsIds_Kestrix>().adMobInterstitial = "unit-7";
  holder.setActive(true);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 0);
  EXPECT_FALSE(AdsIds_Kestrix::CB_Promotion);
  EXPECT_TRUE(AdsIds_Kestrix::Ads_Status) << "kept as it was";
  EXPECT_EQ(AdMob_Qor::interstitialID, "unit-7") << "the identifiers are handed on all the same";
  EXPECT_TRUE(eng::videoAds().initialised);
  EXPECT_FALSE(eng::videoAds().testMode);
}

TEST_F(RemoteFile, ScriptValuesOverrideTheFileWithoutWritingIt) {
  folder.write(R"({"Ads_Status": false})");
  auto e = std::make_unique<eng::Engine>();
  // Set after the engine is made and before the configuration object reads them. One replaces a
  // key of the file, the other adds a key the file lacks.
  eng::remoteSettings().set("Ads_Status", true);
  eng::remoteSettings().set("AdPriority0", 2);
  e->create("AdsIds").add<AdsIds_Kestrix>();
  EXPECT_TRUE(AdsIds_Kestrix::Ads_Status);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 2);
  EXPECT_EQ(folder.read(), R"({"Ads_Status": false})");
}

// A server on 127.0.0.1 for the live fetch.
class SettingsServer {
 public:
  // Returns once the server is accepting connections, so a test can use url() at once. The system
  // picks a free port, which keeps test runs from colliding.
  explicit SettingsServer(std::function<void(const httplib::Request&, httplib::Response&)> answer) {
    server_.Get("/settings.json", std::move(answer));
    // One request per connection, so no idle connection is left open when the server has to stop.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~SettingsServer() {
    // Stopping makes the listening call return, which lets the join finish. The thread has to be
    // joined before it is destroyed, or the program would be terminated.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/settings.json"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(RemoteFile, LiveFetchesOnceWithoutWaitingAndReplacesTheFile) {
  folder.write(R"({"AdPriority0": 1})");
  // Atomic because the handler counts on the server's thread while the test reads it here.
  std::atomic<int> requests = 0;
  std::promise<void> release;
  // Shared, so that a second request, should one be made, could wait on it too and be counted
  // instead of failing.
  std::shared_future<void> released = release.get_future().share();
  SettingsServer server([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    released.wait();
    res.set_content(R"({"AdPriority0": 2, "Ads_Status": true})", "application/json");
  });
  eng::setNetMode(eng::NetMode::Live);
  eng::netSettings().remoteSettingsUrl = server.url();
  // Keeps the connectivity probe on this machine.
  eng::netSettings().probeAddress = "127.0.0.1";
  std::unique_ptr<eng::Engine> e;
  configure(e);
  // The server holds its answer until here: a start that waited for it would never get here.
  e->stepFrames(3);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 1) << "the last fetched values serve until the answer";
  // Lets the handler answer. The checks before it do not leave the test when they fail, so the
  // server's thread is released in any case.
  release.set_value();
  settle(*e);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(folder.read(), R"({"AdPriority0": 2, "Ads_Status": true})");
  // The answer went into the file, so a second configuration object is made to read it from there.
  e->create("AdsIds2").add<AdsIds_Kestrix>();
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 2);
  EXPECT_TRUE(AdsIds_Kestrix::Ads_Status);
  e->stepFrames(3);
  EXPECT_EQ(requests, 1) << "one fetch per run";
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename(), "remote_settings.json") << "no temporary file is left beside it";
}

struct BadAnswer {
  const char* name;
  int status;
  std::string body;
  // A piece of the error expected in the log.
  const char* error;
};

class LiveBadAnswer : public RemoteFile, public testing::WithParamInterface<BadAnswer> {};

// The file holds 1 while the bodies that carry AdPriority0 offer something else, so any part of a
// refused answer that got through would show in the value or in the file.
TEST_P(LiveBadAnswer, LeavesTheFileAndItsValues) {
  folder.write(R"({"AdPriority0": 1})");
  const BadAnswer& b = GetParam();
  SettingsServer server([&](const httplib::Request&, httplib::Response& res) {
    res.status = b.status;
    res.set_content(b.body, "application/json");
  });
  eng::setNetMode(eng::NetMode::Live);
  eng::netSettings().remoteSettingsUrl = server.url();
  eng::netSettings().probeAddress = "127.0.0.1";
  std::unique_ptr<eng::Engine> e;
  configure(e);
  settle(*e);
  EXPECT_TRUE(platformErrorContaining(b.error));
  // Made after the refusal, so the value checked next is read afresh and is not a leftover from
  // the first object.
  e->create("AdsIds2").add<AdsIds_Kestrix>();
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 1);
  EXPECT_EQ(folder.read(), R"({"AdPriority0": 1})");
}

// One wrong value refuses the whole answer: "numberForBool" has a valid AdPriority0 of 3, yet 1
// stays. That is stricter than reading the file, where a bad key falls back alone and the others
// still count.
INSTANTIATE_TEST_SUITE_P(
    Answers, LiveBadAnswer,
    testing::Values(BadAnswer{"notJson", 200, "<html>", "not a JSON object"},
                    BadAnswer{"serverError", 500, R"({"AdPriority0": 3})", "HTTP status 500"},
                    BadAnswer{"stringForInt", 200, R"({"AdPriority0": "3", "Ads_Status": true})",
                              "\"AdPriority0\" holds a string, not a 32-bit whole number"},
                    BadAnswer{"numberForBool", 200, R"({"AdPriority0": 3, "BannerView": 1})",
                              "1 value of the wrong type"},
                    BadAnswer{"outOfRange", 200, R"({"AdPriority3": 2147483648})", "holds a whole number out of range"},
                    BadAnswer{"huge", 200, "{\"k\": \"" + std::string(100000, 'x') + "\"}", "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteFile, LiveWithNoServerKeepsTheLastFetchedValues) {
  folder.write(R"({"AdPriority0": 1})");
  eng::setNetMode(eng::NetMode::Live);
  eng::netSettings().probeAddress = "127.0.0.1";
  {
    // A port that was free a moment ago: nothing listens there now.
    SettingsServer gone([](const httplib::Request&, httplib::Response&) {});
    // Taken while the server still runs; the end of the block stops it, which leaves an address
    // that refuses connections.
    eng::netSettings().remoteSettingsUrl = gone.url();
  }
  std::unique_ptr<eng::Engine> e;
  configure(e);
  settle(*e);
  // The failed fetch has to be reported, even though the values from the file go on serving.
  EXPECT_TRUE(platformErrorContaining("fetching"));
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 1);
}

}  // namespace
