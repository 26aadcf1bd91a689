#pragma once
// Where the cross-promotion keeps its cache in the data folder, and the cached icons as pictures.
#include <memory>
#include <string>

#include "engine/ui.h"

class SelfCrossPromoUtils {
 public:
  // An icon is decoded on the frame that shows it, so its size is what bounds that frame:
  // 1024 x 1024 pixels decode in about 10 ms here, four times that in 40 ms. Store icons are
  // 512 x 512.
  static constexpr long long kMaxIconPixels = 1024LL * 1024LL;

  static std::string GetSettingsFilePath();
  static bool ConfigFileExists();
  static std::string GetImagePath(int index);
  // The cached icon as a picture (centre pivot, 40 pixels per unit); none, with an error line,
  // when the file is missing, not a PNG or larger than an icon may be.
  static std::shared_ptr<const eng::Picture> GetSprite(int index);
  // Icon bytes as such a picture, or none with `error` set; `source` names where they lie.
  static std::shared_ptr<const eng::Picture> MakeSprite(const std::string& bytes, const std::string& source,
                                                        std::string& error);
};
