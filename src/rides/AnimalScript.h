#pragma once
// The boarding zone of an animal ride; as DataScript, with the animal rides' own question.
#include <string>

#include "engine/behaviour.h"

class AnimalScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  int price = 0;
  Obj CameraObj;
  Obj PlayerExitPosition;
  Obj FakeCharacterPosition;
  Obj YoungBG_Position;
  Obj KidPosition;
  Obj ToonKidPosition;
  Obj _attractionObject;
  std::string AnimalName;

  void zoneEntered(eng::Object& other) override;
  void zoneLeft(eng::Object& other) override;
  void inspect(eng::Inspector& in) const override;
};
