#pragma once
// The park's radar, its extra cameras and its decorative movers (park_motion.cpp):
//   "Radar" (RadarScript) with "RadarArrow" and "RadarView"; the icons below "RadarIcons";
//   the icon templates "RadarIconSwing", "RadarIconLift", "RadarIconAnimal", "RadarIconBoat",
//   "RadarIconCar";
//   cameras "FairOrbitCam" (MyCameraRotator round the Breakdancer), "TopspinWatchCam"
//   (CameraTarget on the Topspin's bench), "FigureCam" (CameraController), "FreeLookCam"
//   (camerarotate, camerazoom, MouseLook), all inactive until switched on;
//   movers "FairGateSign" (Rotator), "WindmillSails" (RotationHelper), "PrizeWheel"
//   (RotateSample), "Mascot" (SimpleLookAt), "FairLights" (LightAnimator on the
//   "FairBulbs" material).
#include "content/park_content.h"

namespace content {

// Needs the attractions and the water park in place: the radar tracks them.
void addRadar(ParkContent& park);
// Needs the fair rides in place: two cameras look at them.
void addParkMotion(ParkContent& park);

}  // namespace content
