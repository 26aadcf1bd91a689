#pragma once
// Finding what a script names: objects by name or child path, components by class name, and
// the nearest names when nothing matches, so a typo is answered with what was meant.
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "engine/math.h"
#include "engine/skeleton.h"

namespace eng {
class Component;
class Engine;
class Object;
}  // namespace eng

namespace app {

// An object by name, or by child path "Topspin/rotationsarm_achse" whose first part is an
// object's name (ride pieces share names). Active objects come first; an inactive one is found
// when no active one matches, so a hidden panel can be checked too. Objects whose destruction
// was asked for are not found.
eng::Object* findObject(const eng::Engine& engine, std::string_view nameOrPath);

// Whether `o` is a figure: it has a humanoid animator, or a Figure (posed by the animator above
// it, or standing at rest).
bool isFigure(const eng::Object& o);
// World position of a bone of the figure `o` as it stands now (none when `o` is no figure).
std::optional<eng::Vec3> bonePosition(const eng::Object& o, eng::Bone b);

// A bone by its path under a figure, "Toby(Clone)/Hips/Spine/Chest": the figure object's name
// or path, then the bone's path from the hips. Null figure when the path names no bone.
struct BoneRef {
  const eng::Object* figure = nullptr;
  eng::Bone bone = eng::Bone::Hips;
};
BoneRef findBone(const eng::Engine& engine, std::string_view path);

// A component's class name without its namespace ("BoxCollider", "LiftScript").
std::string_view className(const eng::Component& c);

// A component of `o` by its class name ("LiftScript", "Label"); the first of that class.
eng::Component* findComponent(const eng::Object& o, std::string_view className);

// Up to three of `candidates` closest to `name` (case aside, then by edits), nearest first;
// none when nothing is close.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates);

// "; did you mean A, B or C?" for the nearest names, or "" when none is close.
std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates);

// The names of the live objects (for a path, the children of its last found part), for
// didYouMean.
std::vector<std::string> objectNames(const eng::Engine& engine, std::string_view nameOrPath);

// "expected an object "X" but found none; did you mean ...?"
std::string noObject(const eng::Engine& engine, std::string_view nameOrPath);

// The class names of o's components, for messages.
std::vector<std::string> componentNames(const eng::Object& o);

// "a, b and c".
std::string listed(const std::vector<std::string>& names, const char* lastJoin = " and ");

// The object's path from its root ("World/Tower2/Lift2").
std::string pathOf(const eng::Object& o);

}  // namespace app
