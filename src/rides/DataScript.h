#pragma once
// The boarding zone of an attraction: hands the attraction's data to the park manager and
// opens the ticket dialog while the walking character stands in it.
#include <string>

#include "engine/behaviour.h"

class DataScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  int price = 0;
  Obj CameraObj;
  Obj _attractionObject;
  Obj PlayerExitPosition;
  Obj FakeCharacterPosition;  // seat of the older characters (5, 6)
  Obj YoungBG_Position;       // young boy and girl (3, 4)
  Obj kidPosition;            // kid (0)
  Obj ToonkidPosition;        // toon kids (1, 2)
  std::string curentObjectName;
  std::string ObjeciveText;

  void zoneEntered(eng::Object& other) override;
  void zoneLeft(eng::Object& other) override;
  void inspect(eng::Inspector& in) const override;
};
