#include "characters/RadarScript.h"

#include <string>

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/layers.h"
#include "engine/log.h"

eng::Handle<eng::Object> RadarScript::helpTransform;
eng::Handle<RadarScript> RadarScript::instance;
const eng::ClassWide classWideFields{RadarScript::helpTransform, RadarScript::instance};

void RadarScript::whenCreated() {
  instance = *this;
  creatRadarObjects();
}

const eng::Handle<eng::Object>& RadarScript::templateFor(int i) const {
  if (i <= 7) return radarTemplateSwing;
  if (i <= 10) return radarTemplateLift;
  if (i == 11) return radarTemplateAnimal;
  if (i == 12) return radarTemplateBoat;
  return radarTemplateCar;
}

void RadarScript::creatRadarObjects() {
  radarObjecs.clear();
  borderObjects.clear();
  if (trackedObjects.size() < kTracked)
    eng::log::error("RadarScript: " + std::to_string(trackedObjects.size()) +
                    " tracked attractions where 15 are needed; the missing ones get no icons");
  for (int i = 0; i < kTracked && i < static_cast<int>(trackedObjects.size()); ++i) {
    const eng::Object* attraction = trackedObjects[static_cast<size_t>(i)].get();
    const eng::Object* original = templateFor(i).get();
    if (!attraction || !original) {
      eng::log::error("RadarScript: no " + std::string(attraction ? "icon template" : "attraction") +
                      " for tracked attraction " + std::to_string(i) + "; it gets no icons");
      continue;
    }
    // Flat on the map: 90 degrees about x, with the attraction quaternion's y and z passed on
    // as the other two angles (at most about a degree of turn).
    const eng::Quat q = attraction->rotation();
    const eng::Quat flat = eng::Quat::euler(90, q.y, q.z);
    radarObjecs.push_back(engine().copy(*original, attraction->position(), flat).handle());
    borderObjects.push_back(engine().copy(*original, attraction->position(), flat).handle());
  }
  eng::Object* parent = radarParent.get();
  if (!parent) {
    eng::log::error("RadarScript: no radarParent; the icons stay where they were made");
    return;
  }
  for (const auto& icon : radarObjecs)
    if (eng::Object* o = icon.get()) o->setParent(parent, true);
  for (const auto& icon : borderObjects)
    if (eng::Object* o = icon.get()) o->setParent(parent, true);
}

void RadarScript::everyFrame() {
  eng::Object* help = helpTransform.get();
  if (!help) return;
  eng::Object& rig = object();
  // Turning the reference point below leaves where it stands as it is.
  const eng::Vec3 helpPosition = help->position();
  rig.setPosition(helpPosition);
  if (eng::Object* arrow = Arrow.get())
    if (const eng::Object* heading = help->parent()) {
      const eng::Quat q = heading->rotation();
      arrow->setRotation(eng::Quat{q.w, 0, q.y, 0}.normalized());
    }
  if (trackedObjects.empty()) return;
  // The layers are fixed in the build.
  static const int kRadar = eng::layerNamed("Radar");
  static const int kInvisible = eng::layerNamed("Invisible");
  // The reference point is left facing the last far attraction; turning it once, at the end,
  // leaves it as turning it towards each far one in turn would.
  bool turn = false;
  eng::Vec3 lastFar;
  for (size_t i = 0; i < radarObjecs.size(); ++i) {
    eng::Object* icon = radarObjecs[i].get();
    eng::Object* border = borderObjects[i].get();
    if (!icon || !border) continue;
    const eng::Vec3 toIcon = icon->position() - helpPosition;
    const float d = toIcon.length();
    if (d > switchDistance) {
      eng::Vec3 rim;
      if (d >= 1e-6f) {
        rim = toIcon / d;
        lastFar = toIcon;
        turn = true;
      } else {
        // No direction to turn to: the point keeps the way it faces, and the rim point lies that way.
        if (turn) help->lookAlong(lastFar);
        turn = false;
        rim = help->forward();
      }
      border->setPosition(rig.position() + rim * switchDistance);
      border->layer = kRadar;
      icon->layer = kInvisible;
    } else {
      border->layer = kInvisible;
      icon->layer = kRadar;
    }
  }
  if (turn) help->lookAlong(lastFar);
}

void RadarScript::ChangeTrackedObjects() {
  for (const auto& icon : radarObjecs)
    if (eng::Object* o = icon.get()) engine().destroy(*o);
  for (const auto& icon : borderObjects)
    if (eng::Object* o = icon.get()) engine().destroy(*o);
}

void RadarScript::inspect(eng::Inspector& in) const {
  in.field("switchDistance", switchDistance);
  in.field("helpTransform", helpTransform);
  in.field("Arrow", Arrow);
  in.field("radarParent", radarParent);
  in.field("trackedObjects", static_cast<int>(trackedObjects.size()));
  for (size_t i = 0; i < radarObjecs.size(); ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    const eng::Object* icon = radarObjecs[i].get();
    const eng::Object* border = borderObjects[i].get();
    in.field("radarObjecs" + n, icon ? std::string(eng::layerName(icon->layer)) : std::string("none"));
    in.field("borderObjects" + n, border ? std::string(eng::layerName(border->layer)) : std::string("none"));
    if (border) in.field("borderObjects" + n + ".position", border->position());
  }
}
