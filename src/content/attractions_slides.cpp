// The ticket zones of the three slide lifts. The lift cabins belong to the water park, which is
// built after the fun fair, so each zone is joined to its cabin by name when the park starts.
#include <string>

#include "content/attractions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "rides/DataScript.h"

namespace content::fair {

namespace {

// Where the slide towers stand (the water park's layout), and where each ticket zone stands
// beside its tower's walk-in door.
constexpr eng::Vec3 kTicketZones[3] = {{-35, 0, 23}, {-70, 0, 23}, {-105, 0, 23}};

// Fills a slide zone's attraction data from the lift cabin "Lift<no>" once the scene is built:
// the cabin, its four seats, its exit point and its camera.
class SlideZoneLink : public eng::Behaviour {
 public:
  int slide = 1;

  void whenStarted() override {
    const std::string cabinName = "Lift" + std::to_string(slide);
    eng::Object* cabin = engine().find(cabinName);
    auto* zone = object().get<DataScript>();
    if (!cabin || !zone) {
      eng::log::error("Slide" + std::to_string(slide) + "Zone: no lift cabin \"" + cabinName +
                      "\" in the park; the slide cannot be boarded");
      return;
    }
    auto part = [&](const char* name) {
      eng::Object* o = cabin->find(name);
      if (!o) eng::log::error("Slide" + std::to_string(slide) + "Zone: " + cabinName + " has no " + name);
      return eng::Handle<eng::Object>(o);
    };
    zone->_attractionObject = *cabin;
    zone->FakeCharacterPosition = part("PlayerSittingPos");
    zone->YoungBG_Position = part("YoungBoyGirlSittingPos");
    zone->kidPosition = part("KidsSittingPosition");
    zone->ToonkidPosition = part("ToonKidPosition");
    zone->PlayerExitPosition = part("ExitPoint");
    zone->CameraObj = part("LiftCam");
  }
};

}  // namespace

void addSlideZones(ParkContent& park) {
  for (int no = 1; no <= 3; ++no) {
    const eng::Vec3 at = kTicketZones[no - 1];
    DataScript& zone = boardingZone(park, "Slide" + std::to_string(no) + "Zone", at, std::nullopt,
                                    "Slide " + std::to_string(no), kSlidePrices[no - 1],
                                    "Ride the lift up to slide " + std::to_string(no) + "?");
    zone.object().add<SlideZoneLink>().slide = no;
  }
}

}  // namespace content::fair
