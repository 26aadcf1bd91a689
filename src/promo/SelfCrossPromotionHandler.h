#pragma once
// The promotion panel: one randomly chosen app of the publisher's list, with buttons that open
// its store page. The list is a versioned JSON descriptor fetched from a server and cached in
// the data folder with one icon per app; a strictly higher version replaces the cache. A
// process asks the server once after showing a list it found cached; a panel that starts
// without a cache downloads first, each time, so a first start whose download failed tries
// again at the next visit.
#include <functional>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui.h"
#include "promo/CrossPromoDescriptor.h"

class SelfCrossPromotionHandler : public eng::Behaviour {
 public:
  bool logOn = true;
  std::string configFileUrl;  // the descriptor on the server
  std::string storeUrl;       // the app store's web address, before "/store/apps/details?id="
  eng::Handle<eng::Image> PromoImage;
  eng::Handle<eng::Button> PlayBtn;
  eng::Handle<eng::Button> OkBtn;
  eng::Handle<eng::Object> closeBtn;

  // A download has been started in this process.
  static bool _updatesChecked;

  void whenStarted() override;

  // The descriptor, or none (with the error line) when the text is not one.
  static std::optional<CrossPromoDescriptor> parseResponse(const std::string& json);
  void loadConfig();
  void checkForUpdates();
  eng::Sequence DownloadJsonDescriptor();
  eng::Sequence updateMoreAppsPage(std::string responseJson);
  eng::Sequence updateUI(bool forceReplace);
  eng::Sequence downloadImage(int index);
  std::function<void()> getBtnAction(const std::string& appId) const;

  const std::optional<CrossPromoDescriptor>& currentDesc() const { return _currentDesc; }
  void inspect(eng::Inspector& in) const override;

 private:
  void info(const std::string& text) const;

  // The picture of the icon downloaded last, decoded when it arrived to check it: the display
  // that follows on the same frame shows it rather than decoding it again. One picture only,
  // as a list of a hundred large icons held decoded would be hundreds of megabytes.
  struct DecodedIcon {
    int index = -1;
    std::shared_ptr<const eng::Picture> picture;
  };

  std::optional<CrossPromoDescriptor> _currentDesc;
  int randomNumberofApps = -1;
  std::string id;
  DecodedIcon lastIcon_;
};
