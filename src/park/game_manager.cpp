// The park scene's lifecycle: building the park and the character, pause, home, restart and
// the moments after a slide run.
#include <string>

#include "characters/RadarScript.h"
#include "engine/character.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/time.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "progress/keys.h"
#include "roster/roster.h"

// Builds the park for the stored choice of character and start point, then carries it through
// pause, restart and the end of a slide. whenCreated makes the copies and whenStarted places the
// walking one, so the second relies on the handle that the first leaves in SelectedCharacter. The
// menu operations change the time scale, the store and the loaded scene, while the two sequences
// wait in scaled time before they swap objects. Choices reach a newly loaded park only through the
// store. Missing scene objects are logged, and the steps that do not need them still run.
eng::Handle<GameManagerScript> GameManagerScript::instance;
const eng::ClassWide classWideFields{GameManagerScript::instance};

namespace {

// The template at `index`, or null with an error line: the scene must list every character
// and start point that the menus can store.
eng::Object* templateAt(const std::vector<eng::Handle<eng::Object>>& list, int index, const char* what) {
  // Both bounds are tested before the handle is read, so a bad index never touches the list: with
  // 5 entries, index 5 stops at the second test. An entry in range whose handle is unset counts as
  // missing too.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    eng::log::error(std::string("GameManagerScript: the park has no ") + what + " " + std::to_string(index));
    return nullptr;
  }
  return list[static_cast<size_t>(index)].get();
}

// Scaled time means that PauseGame, which sets the scale to 0, also holds these two waits; they go
// on from where they were after Resume.
constexpr float kWaitAfterSlide = 0.8f;   // seconds of scaled time before the swimmer takes over
constexpr float kSlide2CubeDelay = 3.0f;  // seconds of scaled time

}  // namespace

GameManagerScript::GameManagerScript() {
  op("PauseGame", &GameManagerScript::PauseGame);
  op("Resume", &GameManagerScript::Resume);
  op("HomeClicked", &GameManagerScript::HomeClicked);
  op("RestartClicked", &GameManagerScript::RestartClicked);
  op("ChangeCharacter", &GameManagerScript::ChangeCharacter);
  // ExitButtonclicked schedules this operation with callLater by the same string, so the two
  // spellings have to change together.
  op("HideAdCaller", &GameManagerScript::HideAdCaller);
  op("BuyTicket", &GameManagerScript::BuyTicket);
  op("WatchVideoTicketBox", &GameManagerScript::WatchVideoTicketBox);
  op("ExitButtonclicked", &GameManagerScript::ExitButtonclicked);
  op("SelectTube", &GameManagerScript::SelectTube);
  op("SelectTubeOnVideo", &GameManagerScript::SelectTubeOnVideo);
  op("ShowRewardedAd", &GameManagerScript::ShowRewardedAd);
  op("BuyTicketSucessfully", &GameManagerScript::BuyTicketSucessfully);
  op("ExitPlayerFromLift", &GameManagerScript::ExitPlayerFromLift);
  op("happyAnimFun", &GameManagerScript::happyAnimFun);
  op("DrivingAnimFun", &GameManagerScript::DrivingAnimFun);
  op("IdleStanding", &GameManagerScript::IdleStanding);
  op("GenerateBechBalls", &GameManagerScript::GenerateBechBalls);
  op("ActiveSlide2Cube", &GameManagerScript::ActiveSlide2Cube);
  op("ActivePlayerAfterSlide", &GameManagerScript::ActivePlayerAfterSlide);
  op("RewardUserOnVideoComplete", &GameManagerScript::RewardUserOnVideoComplete);
  op("ChangeToCar", &GameManagerScript::ChangeToCar);
  op("ChangeToPlayer", &GameManagerScript::ChangeToPlayer);
}

void GameManagerScript::whenCreated() {
  // Set before the park is built; park::pauseForBackground finds the manager through this handle.
  instance = this;
  if (eng::Object* env = Environment.get())
    engine().copy(*env);
  else
    eng::log::error("GameManagerScript: the park has no environment");
  // With nothing stored the index is 0. The same index picks from Characters and FakeCharacters,
  // so both lists must keep the roster's order.
  selectedCharacterNum = eng::store().getInt(keys::kSelectedCharacter, 0);
  // A stored index outside the roster (a store the game did not write) would leave the park
  // without anyone to play: the first character plays instead, and the log says so.
  if (roster::familyOf(selectedCharacterNum) == roster::Family::None) {
    eng::log::error("GameManagerScript: the stored character " + std::to_string(selectedCharacterNum) +
                    " is not in the roster; character 0 plays");
    selectedCharacterNum = 0;
  }
  // SelectedCharacter ends up on the copy, not on the template, so later moves and activations
  // leave the entry in Characters as it was.
  if (eng::Object* walking = templateAt(Characters, selectedCharacterNum, "walking character"))
    SelectedCharacter = &engine().copy(*walking);
  // Only the walking copy's handle is kept here. The boarding code reaches the seated figure
  // through FakeCharacter, which this method does not set.
  if (eng::Object* seated = templateAt(FakeCharacters, selectedCharacterNum, "seated character"))
    engine().copy(*seated).setActive(true);
  CurrentPlayer = SelectedCharacter;
}

void GameManagerScript::whenStarted() {
  // The stored number is used directly as an index into CharacterPositions: 13 means the
  // fourteenth entry, and nothing stored means the first.
  int startPoint = eng::store().getInt(keys::kModeNo, 0);
  eng::Object* player = SelectedCharacter.get();
  if (!player) {
    eng::log::error("GameManagerScript: there is no walking character to place");
    return;
  }
  // Without a matching start point the character stays where its copy was made, and the radar and
  // camera steps below still run.
  if (eng::Object* start = templateAt(CharacterPositions, startPoint, "start point")) {
    player->setPosition(start->position());
    player->setRotation(start->rotation());
  }
  // The radar's target depends on the order of the character's children: index 2 is used on foot.
  // Boarding a car or boat moves the target to the vehicle, and ExitButtonclicked brings it back
  // to this child.
  RadarScript::helpTransform = player->child(2);
  // Has to follow the placement above, otherwise the camera would start at the position the
  // character had before it was moved.
  if (eng::Object* cam = eng::need(PlayerCam, "GameManagerScript.whenStarted", "PlayerCam"))
    cam->setPosition(player->position());
}

// The time scale drops to 0 even when the dialog is missing. pauseForBackground calls this too,
// after checking that the dialog is not already open.
void GameManagerScript::PauseGame() {
  if (eng::Object* dial = eng::need(PauseDial, "GameManagerScript.PauseGame", "PauseDial")) dial->setActive(true);
  eng::setTimeScale(0);
}

void GameManagerScript::Resume() {
  eng::setTimeScale(1);
  if (eng::Object* dial = eng::need(PauseDial, "GameManagerScript.Resume", "PauseDial")) dial->setActive(false);
}

void GameManagerScript::HomeClicked() {
  // Ends the pause before the load, because a time scale of 0 would carry over into the menu.
  Resume();
  engine().loadScene("MainMenu");
}

void GameManagerScript::RestartClicked() {
  Resume();
  engine().loadScene("Level1");
}

void GameManagerScript::ChangeCharacter(int no) {
  // Checked before anything is stored, so an index without a template leaves the store and the
  // running park as they are.
  if (!templateAt(Characters, no, "walking character")) return;
  // The buttons stay reachable while the pause dialog is open; the new park must not start frozen.
  eng::setTimeScale(1);
  // Stored before the load, since the new park's whenCreated reads its character from this key.
  eng::store().setInt(keys::kSelectedCharacter, no);
  engine().loadScene("Level1");
}

// The copy's handle is kept so that ActiveSide2CubeAgain can remove the balls once the slide is
// opened again.
void GameManagerScript::GenerateBechBalls() {
  if (eng::Object* balls = eng::need(BeachBallsTemplate, "GameManagerScript.GenerateBechBalls", "BeachBallsTemplate"))
    beachballObj = &engine().copy(*balls);
}

void GameManagerScript::ActiveSlide2Cube() { startSequence(ActiveSide2CubeAgain()); }

void GameManagerScript::ActivePlayerAfterSlide() { startSequence(ActivePlayer()); }

void GameManagerScript::HideAdCaller() {
  if (eng::Object* caller = eng::need(AdCallerObject, "GameManagerScript.HideAdCaller", "AdCallerObject"))
    caller->setActive(false);
}

eng::Sequence GameManagerScript::ActiveSide2CubeAgain() {
  co_await eng::seconds(kSlide2CubeDelay);
  if (eng::Object* cube = eng::need(Slide2Cube, "GameManagerScript.ActiveSide2CubeAgain", "Slide2Cube"))
    cube->setActive(true);
  // Having no balls to remove is normal here, so this uses a plain handle test and writes no error
  // line.
  if (eng::Object* balls = beachballObj.get()) engine().destroy(*balls);
}

eng::Sequence GameManagerScript::ActivePlayer() {
  constexpr const char* op = "GameManagerScript.ActivePlayer";
  // The sounds stop before the wait, so the ride's sound does not run on while the swimmer is
  // still to appear.
  if (SoundManager* sounds = SoundManager::instance.get())
    sounds->StopAllSounds();
  else
    eng::log::error("GameManagerScript: the park has no sound manager");
  // At a time scale of 0.5, for example, the 0.8 seconds take 1.6 real seconds; normal speed is
  // set only after the wait.
  co_await eng::seconds(kWaitAfterSlide);
  eng::setTimeScale(1);
  if (eng::Object* cam = eng::need(TubeCameraOnExit, op, "TubeCameraOnExit")) cam->setActive(false);
  eng::Object* figure = eng::need(FakeCharacter, op, "FakeCharacter");
  if (eng::Object* player = eng::need(SelectedCharacter, op, "SelectedCharacter")) {
    // The walking character takes over where the seated figure ended. Without a figure it appears
    // at its own last position.
    if (figure) player->setPosition(figure->position());
    // Slide 3 leaves the character facing the opposite way from the other slides: a yaw of 90
    // degrees instead of -90.
    player->setRotation(eng::Quat::euler(0, _SlideNo == 3 ? 90.0f : -90.0f, 0));
    player->setActive(true);
  }
  if (eng::Object* cam = eng::need(PlayerCam, op, "PlayerCam")) cam->setActive(true);
  // A missing character was already reported above, so this second look stays silent.
  if (eng::Object* player = SelectedCharacter.get()) {
    if (auto* swimmer = player->get<eng::CharacterController>())
      swimmer->enterWater();
    else
      eng::log::error("GameManagerScript: the walking character cannot swim");
  }
  // Done last because the figure's position was needed above. Boarding sets the figure's parent,
  // position and rotation but neither its scale nor its body, so both are reset here for the next
  // ride.
  if (figure) {
    figure->setActive(false);
    if (eng::Body* body = figure->get<eng::Body>()) engine().destroy(*body);
    figure->localScale = eng::Vec3::one();
  }
}

void GameManagerScript::inspect(eng::Inspector& in) const {
  in.field("CurrentObjectName", CurrentObjectName);
  in.field("price", price);
  in.field("selectedCharacterNum", selectedCharacterNum);
  in.field("_SlideNo", _SlideNo);
  in.field("Slidespeed", Slidespeed);
  in.field("TubeForwardForce", TubeForwardForce);
  in.field("TubeDownForce", TubeDownForce);
  in.field("TubeNoForVideoAd", TubeNoForVideoAd);
  in.field("SelectedCharacter", SelectedCharacter);
  in.field("FakeCharacter", FakeCharacter);
  in.field("CurrentPlayer", CurrentPlayer);
  in.field("currentObject", currentObject);
  in.field("PlayerExitPosition", PlayerExitPosition);
  in.field("CameraObj", CameraObj);
  in.field("SelectedTube", SelectedTube);
  in.field("TubeTransform", TubeTransform);
  in.field("TubeExitPoint", TubeExitPoint);
  in.field("TubeCameraOnExit", TubeCameraOnExit);
  in.field("slidePath", slidePath);
  in.field("beachballObj", beachballObj);
  in.field("TicketBoxDialouge", TicketBoxDialouge);
  in.field("PauseDial", PauseDial);
  in.field("TubeSelectionPanel", TubeSelectionPanel);
  in.field("ExitButton", ExitButton);
  in.field("AdCallerObject", AdCallerObject);
  // The value under "aiCars" is the number of spawned opponents in allAiCars, not the length of
  // the template list that has this name.
  in.field("aiCars", static_cast<long long>(allAiCars.size()));
}
