// The park scene's lifecycle: building the park and the character, pause, home, restart and
// the moments after a slide run.
#include "park/GameManagerScript.h"

eng::Handle<GameManagerScript> GameManagerScript::instance;

GameManagerScript::GameManagerScript() {}
void GameManagerScript::whenCreated() {}
void GameManagerScript::whenStarted() {}
void GameManagerScript::PauseGame() {}
void GameManagerScript::Resume() {}
void GameManagerScript::HomeClicked() {}
void GameManagerScript::RestartClicked() {}
void GameManagerScript::ChangeCharacter(int) {}
void GameManagerScript::GenerateBechBalls() {}
void GameManagerScript::ActiveSlide2Cube() {}
void GameManagerScript::ActivePlayerAfterSlide() {}
void GameManagerScript::HideAdCaller() {}
eng::Sequence GameManagerScript::ActiveSide2CubeAgain() { co_return; }
eng::Sequence GameManagerScript::ActivePlayer() { co_return; }
