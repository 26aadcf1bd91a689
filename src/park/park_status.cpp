/*
 * Works out the player's state and the zones around a point by reading the live scene, without
 * changing it. The state comes from a chain of tests in which the first match wins, with the
 * manager's two figures and the ride table deciding most of it. The zone list is built afresh from
 * the engine's objects at each call.
 */
#include "park/park_status.h"

#include <algorithm>

#include "engine/character.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scan.h"
#include "park/GameManagerScript.h"
#include "park/ride_kinds.h"
#include "rides/AnimalScript.h"
#include "rides/ArenaPosition.h"
#include "rides/CarEnterScript.h"
#include "rides/DataScript.h"
#include "water/TubeSelectorScript.h"

namespace park {

std::string playerState() {
  // The manager dies with the park scene, and its class-wide handle reads as unset from then on.
  const GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm || gm->doomed()) return "menu";
  // The free car keeps no ride kind: its own flag is the only record that the player drives it.
  for (const CarEnterScript* car : eng::activeComponents<CarEnterScript>(gm->engine()))
    if (car->driving()) return "driving car";
  // An active walker settles the answer, so a tube or ride kind left over from earlier is not
  // looked at.
  if (eng::isLive(gm->SelectedCharacter.get())) {
    const eng::Object& walker = *gm->SelectedCharacter.get();
    const auto* controller = walker.getInChildren<eng::CharacterController>(true);
    return controller && controller->swimming() ? "swimming" : "walking";
  }
  const eng::Object* figure = gm->FakeCharacter.get();
  if (eng::isLive(figure)) {
    const eng::Object* tube = gm->SelectedTube.get();
    // Tested before the parent check below, since a live tube means the slide is not over yet.
    if (tube && !tube->doomed()) return "sliding";
    // Flung off the slide end: free of any seat, carried by a body of its own until the swimmer
    // takes over.
    if (!figure->parent())
      if (const auto* body = figure->get<eng::Body>(); body && !body->doomed()) return "flying";
    const std::string& kind = gm->currentObjectName();
    if (const RideKind* ride = rideKind(kind)) return std::string(ride->playerState);
    // A kind outside the table still gets a readable answer, such as "riding Train" for "Train".
    return kind.empty() ? "riding" : "riding " + kind;
  }
  return "none";
}

eng::Object* walkingCharacter(const eng::Engine& engine) {
  for (const auto& o : engine.objects())
    if (!o->doomed() && o->activeInHierarchy() && o->tag == "Player") return o.get();
  return nullptr;
}

std::vector<Zone> nearbyZones(const eng::Engine& engine, eng::Vec3 from, size_t limit) {
  std::vector<Zone> zones;
  for (const auto& o : engine.objects()) {
    if (!eng::isLive(o.get())) continue;
    const auto* box = o->get<eng::BoxCollider>();
    // Solid boxes and hidden zones are left out.
    if (!box || !box->isZone || !eng::isShown(*box)) continue;
    std::string kind;
    // An object may carry several of these scripts; the first one shown names the zone, and tags
    // count last.
    if (const auto* d = o->get<DataScript>(); d && eng::isShown(*d))
      kind = d->curentObjectName;
    else if (const auto* a = o->get<AnimalScript>(); a && eng::isShown(*a))
      kind = a->AnimalName.empty() ? "animal ride" : a->AnimalName;
    else if (const auto* c = o->get<CarEnterScript>(); c && eng::isShown(*c))
      kind = "free car";
    else if (const auto* t = o->get<TubeSelectorScript>(); t && eng::isShown(*t))
      kind = "tube spot of slide " + std::to_string(t->SlideNo);
    else if (const auto* p = o->get<ArenaPosition>(); p && eng::isShown(*p))
      kind = "bumper-car arena entrance";
    else if (o->tag == "enterWater")
      kind = "pool";
    else if (o->tag == "ExitWater")
      kind = "pool exit";
    else
      continue;
    // Measured to the box's centre in world space, not its edge, so a large zone can read as
    // distant while `from` is inside it.
    zones.push_back({o->name, kind, eng::distance(from, o->toWorld(box->center))});
  }
  // Sorted before the cut, so the nearest survive; equal distances keep the engine's order.
  std::stable_sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.distance < b.distance; });
  if (zones.size() > limit) zones.resize(limit);
  return zones;
}

}  // namespace park
