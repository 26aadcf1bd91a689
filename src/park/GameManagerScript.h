#pragma once
// The manager of the park scene: builds the park and the chosen character, and owns pause,
// home, restart, tickets, boarding, tubes and the park's rewarded videos. Its operations are
// spread over game_manager*.cpp by topic: the scene lifecycle, boarding, and tubes.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/path.h"
#include "engine/ui.h"

class IKPointsKid;
class IkPointsToonKid;
class IKPointsYoungBoyGirl;
class IKPoints;

class GameManagerScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;
  using Label = eng::Handle<eng::Label>;
  using Controller = std::shared_ptr<const eng::AnimController>;

  GameManagerScript();

  static eng::Handle<GameManagerScript> instance;

  Obj TubeSelectionPanel;
  Obj PauseDial;
  Obj SelectedCharacter;
  Obj FakeCharacter;
  std::vector<Obj> Characters;
  std::vector<Obj> FakeCharacters;
  std::vector<Obj> SwingCharacters;
  int selectedCharacterNum = 0;
  Obj PlayerCam;
  Obj CarControls;
  Obj PlayerContols;
  Obj TicketBoxDialouge;
  int price = 0;
  Obj CameraObj;
  Obj currentObject;
  Obj PlayerExitPosition;
  Obj PlayerSittingPos, YoungBoyGirlSittingPos, KidsSittingPosition, ToonKidPosition;
  Controller happyAnimController, DrivingAnimController, IdleAnimController;
  Obj ExitButton;
  Obj Environment;
  Label ObjectiveText, PriceText, cashText;
  std::vector<Obj> aiCars;
  std::vector<Obj> aiSpawnPositions;
  Obj TubeTransform;
  std::vector<Obj> Tubes;
  eng::Handle<eng::Path> slidePath;
  int Slidespeed = 0, TubeForwardForce = 0, TubeDownForce = 0, _SlideNo = 0;
  Obj SelectedTube;
  Obj TubeCameraOnExit;
  Obj CurrentPlayer;
  Obj TubeExitPoint;
  int TubeNoForVideoAd = 0;
  std::vector<Obj> CharacterPositions;
  Obj Slide2Cube;
  Obj BeachBallsTemplate;
  Obj beachballObj;
  std::vector<int> TubePrices;
  Obj AdCallerObject;
  Obj Map;
  Obj SwingsCamera;
  Obj coinParticle;

  // Scene lifecycle, pause and the moments after a slide run.
  void whenCreated() override;
  void whenStarted() override;
  void PauseGame();
  void Resume();
  void HomeClicked();
  void RestartClicked();
  void ChangeCharacter(int no);
  void GenerateBechBalls();
  void ActiveSlide2Cube();
  void ActivePlayerAfterSlide();
  void HideAdCaller();

  // Tickets and boarding.
  void AssignReferences(int _price, const std::string& objName, const std::string& _message, Obj _ExitTrans,
                        Obj _Characterpos, Obj _youngChPosition, Obj _KidPosition, Obj _toonKidPos, Obj _Camobj,
                        Obj _CurentObj);
  void BuyTicket();
  void WatchVideoTicketBox();
  void BuyTicketSucessfully();
  void ExitButtonclicked();
  void ExitPlayerFromLift();
  void StartAiCars(eng::Object* car);
  void StopAiCars();
  void happyAnimFun();
  void DrivingAnimFun();
  void IdleStanding();
  void SetIkPointsKids(IKPointsKid& ikpoints);
  void SetIkPointsToonKids(IkPointsToonKid& ikpoints);
  void SetIkPointsForYoung(IKPointsYoungBoyGirl& ikpoints);
  void SetIkPoints(IKPoints& ikpoints);
  // Sets the figure's rig by family from the target sets `vehicle` carries (an error line when
  // it has none for the family): the ticket vehicles, and the free car with its own sets.
  void setRigByFamily(eng::Object& vehicle);
  void ChangeToCar();
  void ChangeToPlayer();

  // Coins and rewarded videos.
  void AddCoins(int Coins);
  void HandleShowResult(eng::ShowResult result);

  // Tubes.
  void SelectTube(int no);
  void SelectTubeOnVideo(int no);
  void RewardUserOnVideoComplete();
  void Reward_TubeOnVideo(int no);
  void ShowRewardedAd();

  const std::string& currentObjectName() const { return CurrentObjectName; }
  const std::vector<Obj>& spawnedAiCars() const { return allAiCars; }

  void inspect(eng::Inspector& in) const override;

 private:
  eng::Sequence ActiveSide2CubeAgain();
  eng::Sequence ActivePlayer();
  // The rewarded-video request of the park's watch-a-video buttons, with its type code.
  void requestRewardedVideo(int videoType);
  void launchTube(int no);
  // The seat of the figure's family on the current attraction, or unset above index 6.
  Obj seatForFamily() const;

  std::string CurrentObjectName;
  std::vector<Obj> allAiCars;
};
