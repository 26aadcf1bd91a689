// libcurl comes into the process only with the live network: an offline run never maps it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "platform/http.h"
#include "platform/net_mode.h"

namespace {

bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(library) != std::string::npos;
}

TEST(LiveModule, OnlyTheLiveNetworkLoadsLibcurl) {
  ASSERT_FALSE(mapped("libcurl")) << "the test program itself must not bring libcurl";
  {
    eng::Engine offline;
    auto answer = eng::http().get("http://127.0.0.1:1/x", 100);
    offline.stepFrames(2);
    EXPECT_TRUE(answer->done);
    EXPECT_FALSE(mapped("libcurl"));
  }
  eng::setNetMode(eng::NetMode::Live);
  {
    eng::Engine live;
    // Nothing listens on port 1, so the fetch fails at once; it is the loading that counts.
    auto answer = eng::http().get("http://127.0.0.1:1/x", 100);
    EXPECT_TRUE(mapped("libwaterpark_http"));
    EXPECT_TRUE(mapped("libcurl"));
    for (int i = 0; i < 200 && !answer->done; ++i) {
      live.stepFrames(1);
      eng::http().waitForActivity(50);
    }
    EXPECT_TRUE(answer->done);
    EXPECT_FALSE(answer->ok);
  }
  eng::setNetMode(eng::NetMode::Offline);
}

}  // namespace
