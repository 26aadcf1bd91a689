#include "promo/SelfCrossPromoUtils.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/png.h"

namespace {
// An icon file is whatever the icon fetch accepted, which is capped at this size.
constexpr size_t kMaxIconBytes = 8u << 20;

// A stop between writing a new file beside the old one and renaming it leaves a copy behind.
[[maybe_unused]] const bool kOwnFiles = eng::declareOwnFile("Vantor_SelfCrossPromo.json") &&
                                        eng::declareOwnFile("SelfCrossPromo_#.png");
}  // namespace

std::string SelfCrossPromoUtils::GetSettingsFilePath() { return eng::dataPath("Vantor_SelfCrossPromo.json"); }

bool SelfCrossPromoUtils::ConfigFileExists() { return eng::fileExists(GetSettingsFilePath()); }

std::string SelfCrossPromoUtils::GetImagePath(int index) {
  return eng::dataPath("SelfCrossPromo_" + std::to_string(index) + ".png");
}

std::shared_ptr<const eng::Picture> SelfCrossPromoUtils::GetSprite(int index) {
  std::string error;
  const std::string path = GetImagePath(index);
  auto bytes = eng::readFile(path, kMaxIconBytes, error);
  // Reading and decoding report through the same string, so the single log line below covers
  // either failure.
  std::shared_ptr<const eng::Picture> picture = bytes ? MakeSprite(*bytes, path, error) : nullptr;
  if (!picture) eng::log::error(error);
  return picture;
}

std::shared_ptr<const eng::Picture> SelfCrossPromoUtils::MakeSprite(const std::string& bytes, const std::string& source,
                                                                    std::string& error) {
  // A small PNG can unpack to a huge picture, so the byte cap alone would not bound the decoding
  // work.
  std::shared_ptr<eng::Picture> picture = eng::decodePng(bytes, error, kMaxIconPixels);
  if (!picture) return nullptr;
  picture->pixelsPerUnit = 40;
  picture->pivotX = 0.5f;
  picture->pivotY = 0.5f;
  picture->source = source;
  return picture;
}
