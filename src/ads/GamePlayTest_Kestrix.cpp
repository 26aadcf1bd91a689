/*
 * Moves the test play screen between the running game and its pause, game-over and success panels.
 * The three outcome buttons each show one panel and hide the game; the way back hides all three,
 * whichever was open, and shows the game again.
 */
#include "ads/GamePlayTest_Kestrix.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {
// Logs a missing object and returns, so the remaining switches of a button still happen.
void set(const eng::Handle<eng::Object>& o, bool on, const char* name) {
  if (eng::Object* obj = o.get())
    obj->setActive(on);
  else
    eng::log::error(std::string("GamePlayTest_Kestrix: ") + name + " is missing");
}
}  // namespace

GamePlayTest_Kestrix::GamePlayTest_Kestrix() {
  op("btnPause", &GamePlayTest_Kestrix::btnPause);
  op("btnGameOver", &GamePlayTest_Kestrix::btnGameOver);
  op("btnGameSuccess", &GamePlayTest_Kestrix::btnGameSuccess);
  op("btnBack", &GamePlayTest_Kestrix::btnBack);
  op("btnBackMainMenu", &GamePlayTest_Kestrix::btnBackMainMenu);
}

void GamePlayTest_Kestrix::btnPause() {
  set(pasuePannel, true, "pasuePannel");
  set(gameOn, false, "gameOn");
}

void GamePlayTest_Kestrix::btnGameOver() {
  set(gameOverPannel, true, "gameOverPannel");
  set(gameOn, false, "gameOn");
}

void GamePlayTest_Kestrix::btnGameSuccess() {
  set(gameSuccessPannel, true, "gameSuccessPannel");
  set(gameOn, false, "gameOn");
}

// The pause panel's ad caller stands the game still; leaving the panel sets it going again,
// as the park's resume and home do.
void GamePlayTest_Kestrix::btnBack() {
  // Hiding the pause panel below matters for the time scale too: a Pause caller that is no longer
  // active ignores a late probe answer and cannot stop the game again.
  eng::setTimeScale(1);
  set(gameOverPannel, false, "gameOverPannel");
  set(gameSuccessPannel, false, "gameSuccessPannel");
  set(pasuePannel, false, "pasuePannel");
  set(gameOn, true, "gameOn");
}

void GamePlayTest_Kestrix::btnBackMainMenu() {
  eng::setTimeScale(1);
  set(gameOverPannel, false, "gameOverPannel");
  set(gameSuccessPannel, false, "gameSuccessPannel");
  set(pasuePannel, false, "pasuePannel");
  // Chosen by number, so it depends on the order of the scenes.
  engine().loadScene(1);
}
