/*
 * Handles the main menu's buttons and shows the coin balance. The constructor registers the
 * handlers by name, and Play uses such a name to schedule the scene load behind a loading overlay.
 * The store buttons build an address and pass it to the platform. The balance label is filled at
 * start and again after a video's coins are credited.
 */
#include "menus/MainMenuScript.h"

#include <string>

#include "content/prices.h"
#include "engine/audio.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "platform/platform.h"
#include "menus/store_links.h"
#include "progress/coins.h"

eng::Handle<MainMenuScript> MainMenuScript::instance;
const eng::ClassWide classWideFields{MainMenuScript::instance};

namespace {

constexpr float kLoadDelay = 4.0f;

// A store page with one query value, encoded so that no id can change the address.
std::string storePage(std::string_view path, std::string_view id) {
  return std::string(menus::store_links::kStoreHost) + std::string(path) + "?id=" + eng::urlEncode(std::string(id));
}

}  // namespace

MainMenuScript::MainMenuScript() {
  op("PlayClicked", &MainMenuScript::PlayClicked);
  // PlayClicked passes this same string to callLater, so the two spellings must stay equal.
  op("LoadNextLevel", &MainMenuScript::LoadNextLevel);
  op("LikeClicked", &MainMenuScript::LikeClicked);
  op("MoreAppsClicked", &MainMenuScript::MoreAppsClicked);
  op("ShowExitdialouge", &MainMenuScript::ShowExitdialouge);
  op("ConfirmExit", &MainMenuScript::ConfirmExit);
  op("AddCashOnRewardedVideo", &MainMenuScript::AddCashOnRewardedVideo);
}

void MainMenuScript::whenStarted() {
  instance = this;
  // The spelling is the lookup key and has to match the object's name in the scene.
  eng::Object* music = engine().find("MAINMEUSOUND");
  eng::SoundSource* source = music ? music->get<eng::SoundSource>() : nullptr;
  if (source)
    source->play();
  else
    eng::log::error("MainMenuScript: the scene has no \"MAINMEUSOUND\" with a sound source");
  if (eng::Label* label = eng::need(cashText, "MainMenuScript.whenStarted", "cashText"))
    label->text = std::to_string(coins::balance());
}

void MainMenuScript::PlayClicked() {
  // A missing overlay does not block the start: the load is scheduled either way.
  if (eng::Object* overlay = eng::need(loading, "MainMenuScript.PlayClicked", "loading")) overlay->setActive(true);
  callLater("LoadNextLevel", kLoadDelay);
}

void MainMenuScript::LoadNextLevel() { engine().loadScene("CharcterSelection"); }

void MainMenuScript::LikeClicked() {
  eng::platform().openUrl(storePage("/store/apps/details", menus::store_links::kGamePackageId));
}

void MainMenuScript::MoreAppsClicked() {
  // The account name contains spaces, which is why storePage has to encode it.
  eng::platform().openUrl(storePage("/store/apps/developer", menus::store_links::kDeveloperAccount));
}

void MainMenuScript::ShowExitdialouge() {
  if (eng::Object* dialog = eng::need(ExitDialouge, "MainMenuScript.ShowExitdialouge", "ExitDialouge"))
    dialog->setActive(true);
}

void MainMenuScript::ConfirmExit() { eng::platform().quit(); }

void MainMenuScript::AddCashOnRewardedVideo() {
  // The credit comes before the label lookup, so a missing label does not cost the player the
  // coins. An empty result leaves the old number on screen.
  const std::optional<int> cash = coins::credit(content::prices::kMenuVideoCoins);
  if (eng::Label* label = eng::need(cashText, "MainMenuScript.AddCashOnRewardedVideo", "cashText"); label && cash)
    label->text = std::to_string(*cash);
}

void MainMenuScript::inspect(eng::Inspector& in) const {
  in.field("ExitDialouge", ExitDialouge);
  in.field("RateDialouge", RateDialouge);
  in.field("loading", loading);
  in.field("cashText", cashText);
}
