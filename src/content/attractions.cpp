/*
 * Fits the fun fair into a park whose canvas and game manager are already in place: first the coin
 * wallet, the reward holders, the button bindings and the seated poses, then the rides, group by
 * group. These setup steps look before they add, so whatever the park already has is kept. The
 * helpers at the top serve the ride builders. One hangs four family seats on a mount, one makes a
 * boarding zone with its exit, and one writes the camera, ride and seats into that zone, which is
 * the data a ticket needs.
 */
#include "content/attractions.h"

#include <memory>

#include "ads/Lovin_Kestrix.h"
#include "content/fair_rides.h"
#include "content/figures/figures.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "progress/CoinManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "rides/DataScript.h"

namespace content {

namespace fair {

// Grips are worked out in the seat's own frame from the seated figure's shoulder and arm. With a
// shoulder at x 0.2, y 0.6 and an arm of 0.6, reins lie at 0.12, 0.39, 0.33. For chains x stays
// fixed at kChainHalfSpan, so the hands meet the chains the rides draw. With Hold::None no grips
// are made.
void holdSeat(eng::Engine& e, eng::Object& s, eng::SeatKind kind, Hold hold, int character) {
  auto& sat = s.add<eng::Seat>();
  sat.kind = kind;
  if (hold == Hold::None) return;
  const figures::SeatedBody body = figures::seatedBody(character);
  // Chains hang beside the seat's ends, gripped a little above the shoulders; reins are held
  // low ahead of the chest.
  const eng::Vec3 grip = hold == Hold::Chains
                             ? eng::Vec3{kChainHalfSpan, body.shoulder.y + 0.25f * body.arm, 0.04f}
                             : eng::Vec3{body.shoulder.x * 0.6f, body.shoulder.y - 0.35f * body.arm, 0.55f * body.arm};
  for (float side : {-1.0f, 1.0f}) {
    eng::Object& p = e.create(side < 0 ? "LeftGrip" : "RightGrip", &s);
    p.localPosition = {side * grip.x, grip.y, grip.z};
    (side < 0 ? sat.leftHand : sat.rightHand) = p.handle();
  }
}

Seats familySeats(eng::Engine& e, eng::Object& mount, eng::SeatKind kind, Hold hold) {
  // The drop and figure number of each seat are repeated in addTargetSets for the vehicles, so
  // change both places together, or hands and feet will miss the wheel and floor.
  auto seat = [&](const char* name, float drop, int character) {
    eng::Object& s = e.create(name, &mount);
    s.localPosition = {0, -drop, 0};
    holdSeat(e, s, kind, hold, character);
    return &s;
  };
  // Filled by position in the order of Seats: older, young, kid, toon. All four are plain object
  // pointers, so a swapped pair still compiles and puts a family on the wrong seat.
  return {seat("PlayerSittingPos", 0, 5), seat("YoungBoyGirlSittingPos", 0.05f, 3),
          seat("KidsSittingPosition", 0.15f, 0), seat("ToonKidPosition", 0.1f, 1)};
}

DataScript& boardingZone(ParkContent& park, const std::string& name, eng::Vec3 at, eng::Vec3 exitAt,
                         std::string_view kind, int price, const std::string& question) {
  eng::Object& zone = zoneBox(park.engine, name, park.world, at, {3, 2.5f, 3});
  auto& data = zone.add<DataScript>();
  // The exit hangs under the world, not under the zone, so exitAt is not shifted by the zone's own
  // place.
  eng::Object& exit = park.engine.create(name + "Exit", &park.world);
  exit.localPosition = exitAt;
  data.PlayerExitPosition = exit;
  data.curentObjectName = std::string(kind);
  data.price = price;
  data.ObjeciveText = question;
  return data;
}

void setRide(DataScript& zone, eng::Object& camera, eng::Object& ride, const Seats& seats) {
  zone.CameraObj = camera;
  zone._attractionObject = ride;
  zone.FakeCharacterPosition = *seats.older;
  zone.YoungBG_Position = *seats.young;
  zone.kidPosition = *seats.kid;
  zone.ToonkidPosition = *seats.toon;
}

}  // namespace fair

namespace {

// The park's wallet shows its balance in the HUD's coin label.
void addCoinWallet(ParkContent& park) {
  if (park.engine.findBehaviour<CoinManagerScript>()) return;
  eng::Object& holder = park.engine.create("CoinManager", &park.world);
  auto& wallet = holder.add<CoinManagerScript>();
  // Without the label the wallet is still made, with its sound, and only the balance display is
  // left unset.
  if (eng::Object* label = park.canvas.find("HUD/CoinText"); label && label->get<eng::Label>())
    wallet.coinText = *label->get<eng::Label>();
  else
    eng::log::error("attractions: the park has no HUD/CoinText label for the coin wallet");
  wallet.audioSource = holder.add<eng::SoundSource>();
  wallet.coinSound = soundClip("CoinChime");
}

// The reward holder and the AppLovin listener survive loads: a park built again finds them.
void addRewardHolders(ParkContent& park) {
  if (park.engine.findAll<Data_Kestrix>(true).empty()) park.engine.create("Data_Kestrix").add<Data_Kestrix>();
  if (park.engine.findAll<Lovin_Kestrix>(true).empty()) park.engine.create("Lovin_Kestrix").add<Lovin_Kestrix>();
}

// The buttons the boarding needs; the park's own builder normally has them already.
void ensureButton(ParkContent& park, eng::Object& parent, const std::string& name, const std::string& op, eng::Vec3 at,
                  const std::string& caption) {
  // Position and caption apply only to a button built here. A found object keeps its look, gains a
  // Button if it has none, and is bound only while nothing else is.
  eng::Object* o = parent.find(name);
  if (!o) {
    o = &park.engine.create(name, &parent);
    o->localPosition = at;
    o->add<eng::UiRect>();
    o->add<eng::Label>().text = caption;
  }
  auto* button = o->get<eng::Button>();
  if (!button) button = &o->add<eng::Button>();
  if (button->onPress.empty()) button->bind(park.gm, op);
}

void bindButtons(ParkContent& park) {
  if (eng::Object* dialog = park.canvas.find("TicketBoxDialouge")) {
    ensureButton(park, *dialog, "BuyTicketButton", "BuyTicket", {-140, -120, 0}, "Buy ticket");
    ensureButton(park, *dialog, "WatchVideoTicketButton", "WatchVideoTicketBox", {140, -120, 0}, "Watch video");
  } else {
    eng::log::error("attractions: the park's canvas has no TicketBoxDialouge; tickets cannot be bought");
  }
  // This button is reached through the game manager's handle, not by name, and has no fallback
  // object, so the handle must be set beforehand.
  if (eng::Object* exit = park.gm.ExitButton.get()) {
    auto* button = exit->get<eng::Button>();
    if (!button) button = &exit->add<eng::Button>();
    if (button->onPress.empty()) button->bind(park.gm, "ExitButtonclicked");
  } else {
    eng::log::error("attractions: the park has no ExitButton; rides cannot be left");
  }
  eng::Object* hud = park.canvas.find("HUD");
  ensureButton(park, hud ? *hud : park.canvas, "FreeCoinsButton", "ShowRewardedAd", {-480, 230, 0}, "Free coins");
}

void setPoses(GameManagerScript& gm) {
  using figures::Controller;
  if (!gm.happyAnimController) gm.happyAnimController = figures::controllerOf(Controller::HappySitting);
  if (!gm.DrivingAnimController) gm.DrivingAnimController = figures::controllerOf(Controller::Driving);
  if (!gm.IdleAnimController) gm.IdleAnimController = figures::controllerOf(Controller::IdleStanding);
}

}  // namespace

// Call once per park. The setup steps skip what they find, but the swing, animal and vehicle
// builders create their objects anew, so a second call would double the rides and zones.
void addAttractions(ParkContent& park) {
  addCoinWallet(park);
  addRewardHolders(park);
  bindButtons(park);
  setPoses(park.gm);
  fair::addSwingRides(park);
  fair::addAnimalRides(park);
  fair::addVehicles(park);
  fair::addFairRides(park);
}

}  // namespace content
