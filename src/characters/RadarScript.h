#pragma once
// The radar (mini-map): one icon pair per tracked attraction, made once; every frame the rig
// follows the reference point and each attraction shows either its icon in place (near) or a
// marker on the radar's rim in its direction (far).
#include <vector>

#include "engine/behaviour.h"

class RadarScript : public eng::Behaviour {
 public:
  // The attractions, in this order: swings 0 … 7, slide lifts 8 … 10, the animal ride 11,
  // the boat 12, the cars 13 and 14.
  std::vector<eng::Handle<eng::Object>> trackedObjects;
  eng::Handle<eng::Object> radarTemplateSwing, radarTemplateLift, radarTemplateAnimal, radarTemplateBoat,
      radarTemplateCar;
  eng::Handle<eng::Object> radarParent;
  float switchDistance = 0;  // world units: nearer attractions show in place
  eng::Handle<eng::Object> Arrow;

  // The reference point: on the walking character, or on the vehicle being driven.
  static eng::Handle<eng::Object> helpTransform;
  static eng::Handle<RadarScript> instance;

  static constexpr int kTracked = 15;

  void whenCreated() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

  void creatRadarObjects();
  // Destroys every icon; the lists keep naming them (they read as unset from then on).
  void ChangeTrackedObjects();

 private:
  const eng::Handle<eng::Object>& templateFor(int i) const;

  std::vector<eng::Handle<eng::Object>> radarObjecs;
  std::vector<eng::Handle<eng::Object>> borderObjects;
};
