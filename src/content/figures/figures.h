#pragma once
// The figures of the seven characters: their bodies (avatars with a skeleton each), their
// meshes in every skin, and the animation controllers the figures of the game use.
#include <memory>

#include "engine/animation.h"
#include "engine/figure.h"

namespace content::figures {

// The character's avatar: its skeleton, from its body's proportions. Made once per run.
std::shared_ptr<const eng::Avatar> avatarOf(int character);
// The character's figure in a skin. Made once per run.
std::shared_ptr<const eng::FigureModel> modelOf(int character, int skin);

// The controllers, by the names the park and its figures know them by.
enum class Controller { Locomotion, SeatedIdle, HappySitting, Driving, IdleStanding, Audience, Stage };
std::shared_ptr<const eng::AnimController> controllerOf(Controller c);

// Where a seated figure of the character can reach, in its seat's frame (origin at the seat,
// looking along +z), as its bench pose places it: the right shoulder and hip joints (the left
// ones mirror x) and the reach of an arm and of a leg.
struct SeatedBody {
  eng::Vec3 shoulder, hip;
  float arm, leg;
};
SeatedBody seatedBody(int character);
// Where a seated figure of the character holds on and rests its feet, in its seat's frame, on
// the right (the left mirrors x): the hands ahead of the chest, where a wheel is held, and the
// feet on the floor ahead of the seat, each well within the reach of that arm or leg.
struct SeatedHold {
  eng::Vec3 hand, foot;
};
SeatedHold seatedHold(int character);

// Gives `o` the figure of the character in the skin; the animator that poses it is on `o` or
// above it.
eng::Figure& addFigure(eng::Object& o, int character, int skin);

}  // namespace content::figures
