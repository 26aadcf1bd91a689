#include "promo/SelfCrossPromotionHandler.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "platform/http.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "platform/platform.h"
#include "engine/png.h"
#include "promo/SelfCrossPromoUtils.h"

bool SelfCrossPromotionHandler::_updatesChecked = false;
const eng::ClassWide classWideFields{SelfCrossPromotionHandler::_updatesChecked};

namespace {

// Caps that a hostile or broken server cannot get past: the descriptor's size, each icon's
// size, and how many apps (each one an icon download and a file) a list may hold.
constexpr size_t kMaxDescriptorBytes = 1u << 20;
constexpr size_t kMaxIconBytes = 8u << 20;
constexpr size_t kMaxApps = 100;

// A descriptor is three levels deep (the object, its list, an app). Parsing a deeper one would
// cost a frame time and memory in proportion to its depth before it could be refused.
constexpr int kMaxDepth = 16;

// Throws when the text opens more than kMaxDepth arrays and objects inside one another; what
// lies in strings does not count. A text that is no JSON at all is left to the parser.
void checkDepth(const std::string& json) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

const char* const kListMember =
    "AppsList"
    "-Android";

AppItem parseItem(const nlohmann::json& node) {
  return {node.at("AppTitle").get<std::string>(), node.at("IconUrl").get<std::string>(),
          node.at("Id").get<std::string>()};
}

// "Version" is a JSON number read as a 32-bit integer; one outside that range is no version.
int readVersion(const nlohmann::json& v) {
  if (!v.is_number()) throw std::runtime_error("\"Version\" is not a number");
  double d = v.get<double>();
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
    throw std::runtime_error("\"Version\" is outside the 32-bit range");
  return v.is_number_float() ? static_cast<int>(d) : v.get<int>();
}

}  // namespace

void AppItem::Print() const { eng::log::info("Title: " + AppTitle + ", icon url: " + IconUrl + ", id: " + Id); }

void CrossPromoDescriptor::Print() const {
  eng::log::info("Version: " + std::to_string(Version) + ", AppsCount: " + std::to_string(AppsCount));
}

void SelfCrossPromotionHandler::info(const std::string& text) const {
  if (logOn) eng::log::info(text);
}

void SelfCrossPromotionHandler::whenStarted() {
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    loadConfig();
    startSequence(updateUI(false));
  } else {
    checkForUpdates();
  }
  info("SelfCrossPromo: data path: " + SelfCrossPromoUtils::GetSettingsFilePath());
}

std::optional<CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(const std::string& json) {
  try {
    CrossPromoDescriptor desc;
    checkDepth(json);
    nlohmann::json root = nlohmann::json::parse(json);
    desc.Version = readVersion(root.at("Version"));
    // A descriptor without the list is a list of no apps.
    if (auto list = root.find(kListMember); list != root.end()) {
      if (!list->is_array()) throw std::runtime_error(std::string("\"") + kListMember + "\" is not an array");
      if (list->size() > kMaxApps)
        throw std::runtime_error("the list holds " + std::to_string(list->size()) + " apps, more than the " +
                                 std::to_string(kMaxApps) + " accepted");
      desc.AppsCount = static_cast<int>(list->size());
      for (const auto& node : *list) desc.Items.push_back(parseItem(node));
    }
    return desc;
  } catch (const std::exception& e) {
    eng::log::error("SelfCrossPromo: Json parse error");
    eng::log::platformError(std::string("cross-promotion descriptor: ") + e.what());
    return std::nullopt;
  }
}

void SelfCrossPromotionHandler::loadConfig() {
  std::string error;
  auto text = eng::readFile(SelfCrossPromoUtils::GetSettingsFilePath(), kMaxDescriptorBytes, error);
  if (!text) eng::log::platformError("cross-promotion descriptor: " + error);
  _currentDesc = parseResponse(text ? *text : std::string());
}

void SelfCrossPromotionHandler::checkForUpdates() {
  _updatesChecked = true;
  startSequence(DownloadJsonDescriptor());
}

eng::Sequence SelfCrossPromotionHandler::DownloadJsonDescriptor() {
  auto answer = eng::http().get(configFileUrl, kMaxDescriptorBytes);
  while (!answer->done) co_await eng::nextFrame();
  if (!answer->ok) {
    eng::log::error("SelfCrossPromo: WWW error: " + answer->error);
    co_return;
  }
  info("SelfCrossPromo: Descriptor downloaded");
  eng::SequenceRef page = startSequence(updateMoreAppsPage(answer->body));
  co_await page;
}

eng::Sequence SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    eng::log::error("SelfCrossPromo: Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    // A cache that did not parse counts as version 0 with no apps.
    const int cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    const int cachedCount = _currentDesc ? _currentDesc->AppsCount : 0;
    if (cachedVersion >= desc->Version) {
      info("SelfCrossPromo: Downloaded version is not new.");
      co_return;
    }
    for (int i = desc->AppsCount; i < cachedCount; ++i) {
      const std::string icon = SelfCrossPromoUtils::GetImagePath(i);
      std::string error;
      if (eng::fileExists(icon) && !eng::removeFile(icon, error)) eng::log::error("SelfCrossPromo: " + error);
    }
    forceReplace = true;
  } else {
    info("SelfCrossPromo: First time file load");
  }
  std::string error;
  if (!eng::replaceFile(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson, error)) {
    eng::log::error("SelfCrossPromo: " + error);
    co_return;
  }
  _currentDesc = std::move(desc);
  eng::SequenceRef ui = startSequence(updateUI(forceReplace));
  co_await ui;
}

eng::Sequence SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    eng::log::error("SelfCrossPromo: desciptor is NULL");
    co_return;
  }
  // One icon at a time, each waited for before the next is asked.
  bool decodedThisFrame = false;
  // Icons whose download failed in this pass: their failure is already said, twice.
  std::vector<int> failed;
  for (int i = 0; i < _currentDesc->AppsCount; ++i) {
    if (eng::fileExists(SelfCrossPromoUtils::GetImagePath(i)) && !forceReplace) continue;
    eng::SequenceRef icon = startSequence(downloadImage(i));
    co_await icon;
    decodedThisFrame = true;
    if (!icon.resultOr(false)) {
      eng::log::error("SelfCrossPromo: Failded to load image");
      failed.push_back(i);
    }
  }
  const auto& items = _currentDesc->Items;
  if (items.empty()) {
    // Nothing to choose from: an empty panel whose buttons lead nowhere.
    eng::log::error("SelfCrossPromo: the list has no apps to show");
    if (eng::Image* image = PromoImage.get()) image->setEnabled(false);
  } else {
    randomNumberofApps = engine().random.range(0, static_cast<int>(items.size()));
    id = items[static_cast<size_t>(randomNumberofApps)].Id;
    eng::Image* image = PromoImage.get();
    eng::Object* close = closeBtn.get();
    if (id == eng::platform().packageId) {
      // The game does not promote itself.
      if (close) close->setActive(false);
      if (image) image->setEnabled(false);
    } else {
      if (close) close->setActive(true);
      std::shared_ptr<const eng::Picture> picture;
      if (lastIcon_.index == randomNumberofApps) {
        picture = lastIcon_.picture;
      } else if (std::find(failed.begin(), failed.end(), randomNumberofApps) != failed.end() &&
                 !eng::fileExists(SelfCrossPromoUtils::GetImagePath(randomNumberofApps))) {
        // No file to open: a third line about it would only repeat the download's failure.
      } else {
        // Two decodes on one frame would double its cost.
        if (decodedThisFrame) co_await eng::nextFrame();
        picture = SelfCrossPromoUtils::GetSprite(randomNumberofApps);
      }
      if (eng::Image* shown = PromoImage.get()) {
        shown->setEnabled(true);
        shown->picture = std::move(picture);
      }
    }
    // A later pass in the same panel replaces the action of the earlier one, so one press
    // opens one page.
    for (eng::Button* b : {PlayBtn.get(), OkBtn.get()})
      if (b) b->onPressCode = {getBtnAction(id)};
  }
  lastIcon_ = {};
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

eng::Sequence SelfCrossPromotionHandler::downloadImage(int index) {
  const std::string url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl;
  auto answer = eng::http().get(url, kMaxIconBytes);
  while (!answer->done) co_await eng::nextFrame();
  if (!answer->ok) {
    eng::log::error("SelfCrossPromo: WWW error: " + answer->error);
    co_yield false;
    co_return;
  }
  // Bytes that do not decode would replace a good icon with one that never shows.
  lastIcon_ = {};
  std::string error;
  const std::string path = SelfCrossPromoUtils::GetImagePath(index);
  std::shared_ptr<const eng::Picture> picture = SelfCrossPromoUtils::MakeSprite(answer->body, path, error);
  if (!picture) {
    eng::log::error("SelfCrossPromo: icon " + std::to_string(index) + " from " + url + " is " + error);
    co_yield false;
    co_return;
  }
  if (!eng::replaceFile(path, answer->body, error)) {
    eng::log::error("SelfCrossPromo: " + error);
    co_yield false;
    co_return;
  }
  lastIcon_ = {index, std::move(picture)};
  co_yield true;
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& appId) const {
  // The id comes from the server: encoded, it can only ever be the one query value.
  std::string url = storeUrl + "/store/apps/details?id=" + eng::urlEncode(appId);
  return [url] { eng::platform().openUrl(url); };
}

void SelfCrossPromotionHandler::inspect(eng::Inspector& in) const {
  in.field("logOn", logOn);
  in.field("configFileUrl", configFileUrl);
  in.field("_updatesChecked", _updatesChecked);
  in.field("Version", _currentDesc ? _currentDesc->Version : 0);
  in.field("AppsCount", _currentDesc ? _currentDesc->AppsCount : 0);
  in.field("randomNumberofApps", randomNumberofApps);
  in.field("id", id);
  in.field("PromoImage", PromoImage);
  in.field("closeBtn", closeBtn);
}
