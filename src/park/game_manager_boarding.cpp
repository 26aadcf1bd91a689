// Tickets, boarding and leaving attractions; coins and the park's rewarded videos.
#include "park/GameManagerScript.h"

void GameManagerScript::AssignReferences(int, const std::string&, const std::string&, Obj, Obj, Obj, Obj, Obj, Obj,
                                         Obj) {}
void GameManagerScript::BuyTicket() {}
void GameManagerScript::WatchVideoTicketBox() {}
void GameManagerScript::BuyTicketSucessfully() {}
void GameManagerScript::ExitButtonclicked() {}
void GameManagerScript::ExitPlayerFromLift() {}
void GameManagerScript::StartAiCars(eng::Object*) {}
void GameManagerScript::StopAiCars() {}
void GameManagerScript::happyAnimFun() {}
void GameManagerScript::DrivingAnimFun() {}
void GameManagerScript::IdleStanding() {}
void GameManagerScript::SetIkPointsKids(IKPointsKid&) {}
void GameManagerScript::SetIkPointsToonKids(IkPointsToonKid&) {}
void GameManagerScript::SetIkPointsForYoung(IKPointsYoungBoyGirl&) {}
void GameManagerScript::SetIkPoints(IKPoints&) {}
void GameManagerScript::ChangeToCar() {}
void GameManagerScript::ChangeToPlayer() {}
void GameManagerScript::AddCoins(int) {}
void GameManagerScript::HandleShowResult(eng::ShowResult) {}
void GameManagerScript::requestRewardedVideo(int) {}
GameManagerScript::Obj GameManagerScript::seatForFamily() const { return {}; }
void GameManagerScript::setRigByFamily() {}
