#pragma once
// Where the cross-promotion keeps its cache in the data folder, and the cached icons as pictures.
#include <memory>
#include <string>

#include "engine/ui.h"

class SelfCrossPromoUtils {
 public:
  static std::string GetSettingsFilePath();
  static bool ConfigFileExists();
  static std::string GetImagePath(int index);
  // The cached icon as a picture (centre pivot, 40 pixels per unit); none, with an error line,
  // when the file is missing or not a PNG.
  static std::shared_ptr<const eng::Picture> GetSprite(int index);
};
