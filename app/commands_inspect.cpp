// Looking inside the scene: where objects are, how they hang together, which components are
// on and what the behaviours publish through their inspect().
#include <cmath>
#include <string>

#include "command_table.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "fields.h"
#include "lookup.h"
#include "session.h"

namespace app {
namespace {

// Default tolerances, used when the script gives none. Each suits its own unit, so a rotation is
// allowed ten times the figure of a position.
constexpr float kPlaceTolerance = 0.01f;   // metres, and for scales and vector fields
constexpr float kAngleTolerance = 0.1f;    // degrees
constexpr double kNumberTolerance = 1e-4;  // number fields

// The object together with the name the script used. The pointer is null when nothing was found,
// and the name is kept for the message.
struct Target {
  eng::Object* object = nullptr;
  std::string name;
};

// Does not report a missing object itself. Callers read the rest of their words first, so a
// mistake in the line is reported even when the object is absent.
Target object(Session& s, Args& a) {
  Target t;
  t.name = a.need("an object name or child path");
  t.object = findObject(s.engine(), t.name);
  return t;
}

// Inside this unnamed namespace the function hides the formatter of the same name, which is why
// printing a number is written app::number throughout.
float number(Args& a, const char* what) {
  std::string w = a.need(what);
  auto v = parseNumber<float>(w);
  if (!v) throw ArgError("bad " + std::string(what) + " " + quoted(w) + " for " + a.command());
  return *v;
}

// Reads an optional last word, so callers need no end() of their own: without the word nothing is
// left, and with it the end is checked here. A negative tolerance, which could never hold, is
// refused.
float tolerance(Args& a, float fallback) {
  auto w = a.word();
  if (!w) return fallback;
  auto v = parseNumber<float>(*w);
  if (!v || *v < 0) throw ArgError("bad tolerance " + quoted(*w) + " for " + a.command());
  a.end();
  return *v;
}

// The words are taken in the order x, y, z, and the first bad one is named in the error.
eng::Vec3 vectorArg(Args& a) {
  float x = number(a, "x");
  float y = number(a, "y");
  float z = number(a, "z");
  return {x, y, z};
}

// Each axis is compared on its own, so this is a box and not a ball: with a tolerance of 0.01,
// being off by 0.009 on all three axes passes, though the distance is about 0.0156.
bool within(eng::Vec3 a, eng::Vec3 b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Compares the shortest way round on each axis, so -60 and 300 differ by 0. Like within, it
// accepts a difference equal to the tolerance.
bool anglesWithin(eng::Vec3 found, eng::Vec3 want, float tol) {
  return std::fabs(eng::deltaAngle(found.x, want.x)) <= tol && std::fabs(eng::deltaAngle(found.y, want.y)) <= tol &&
         std::fabs(eng::deltaAngle(found.z, want.z)) <= tol;
}

// Keeps messages short: a tolerance equal to the default is left out, even if the script wrote it.
std::string toleranceNote(float tol, float fallback) { return tol == fallback ? "" : " within " + app::number(tol); }

enum class Place { Position, Rotation, Scale };

// One routine for three checks that differ in their space: position is compared in the world,
// rotation and scale relative to the parent. Words are read first, then the object is looked up in
// the result.
Outcome expectPlace(Session& s, Args& a, Place what) {
  Target t = object(s, a);
  eng::Vec3 want = vectorArg(a);
  const float fallback = what == Place::Rotation ? kAngleTolerance : kPlaceTolerance;
  float tol = tolerance(a, fallback);
  // Bones are tried only for positions and only when no object has that name, so an object wins
  // over a bone. If neither is found, control falls through to the usual message.
  if (!t.object && what == Place::Position) {
    if (BoneRef bone = findBone(s.engine(), t.name); bone.figure) {
      const eng::Vec3 found = *bonePosition(*bone.figure, bone.bone);
      if (within(found, want, tol)) return {};
      return failed("expected the bone " + quoted(t.name) + " at " + vector(want) + toleranceNote(tol, fallback) +
                    " but found " + vector(found));
    }
  }
  if (!t.object) return failed(noObject(s.engine(), t.name));
  // The switch sets all three for each value of Place; a new value needs its own case, or they
  // would be read without a value.
  eng::Vec3 found;
  bool ok;
  const char* word;
  switch (what) {
    case Place::Position:
      found = t.object->position();
      ok = within(found, want, tol);
      word = "at";
      break;
    case Place::Rotation:
      found = t.object->localEulerAngles();
      // The same turn written another way round (e.g. (180, 0, 180) for (0, 180, 0)) also holds.
      ok = anglesWithin(found, want, tol) || eng::angleBetween(t.object->localRotation, eng::Quat::euler(want)) <= tol;
      word = "turned";
      break;
    case Place::Scale:
      found = t.object->localScale;
      ok = within(found, want, tol);
      word = "scaled";
      break;
  }
  if (ok) return {};
  return failed("expected " + quoted(t.name) + " " + word + " " + vector(want) + toleranceNote(tol, fallback) +
                " but found " + vector(found));
}

// Where a name the script gives is in the world now: an object, or a figure's bone by its path.
std::optional<eng::Vec3> whereIs(Session& s, const std::string& name) {
  // The same order as for positions, objects before bones, so a name means the same thing in near,
  // note and moved. An empty result means that neither exists.
  if (const eng::Object* o = findObject(s.engine(), name)) return o->position();
  if (BoneRef bone = findBone(s.engine(), name); bone.figure) return bonePosition(*bone.figure, bone.bone);
  return std::nullopt;
}

Outcome expectNear(Session& s, Args& a) {
  std::string first = a.need("an object or bone");
  std::string second = a.need("an object or bone");
  // Here the tolerance is a straight distance between two points, not a limit for each axis as in
  // the position check.
  float tol = tolerance(a, kPlaceTolerance);
  auto p = whereIs(s, first), q = whereIs(s, second);
  if (!p) return failed(noObject(s.engine(), first));
  if (!q) return failed(noObject(s.engine(), second));
  const float d = eng::distance(*p, *q);
  if (d <= tol) return {};
  return failed("expected " + quoted(first) + " within " + app::number(tol) + " of " + quoted(second) + " but found " +
                app::number(d) + " between them");
}

Outcome note(Session& s, Args& a) {
  std::string name = a.need("an object or bone");
  a.end();
  auto p = whereIs(s, name);
  if (!p) return failed(noObject(s.engine(), name));
  // Stores a copy of the place under the name exactly as written. Noting it again replaces the old
  // place, and expect moved must spell the name the same way to find it.
  s.noted[name] = *p;
  return {};
}

// Measures the straight line from the noted place, not the way travelled: an object that went 5 m
// and came back has moved 0.
Outcome expectMoved(Session& s, Args& a) {
  std::string name = a.need("an object or bone");
  const bool more = needChoice(a, "more or less", "more", "less");
  float d = number(a, "a distance");
  a.end();
  auto it = s.noted.find(name);
  // Never having noted the name is a mistake in the script and throws; an object that has vanished
  // since the note is a failed expectation.
  if (it == s.noted.end()) throw ArgError("expect moved: " + quoted(name) + " was not noted (note NAME first)");
  auto p = whereIs(s, name);
  if (!p) return failed(noObject(s.engine(), name));
  const float moved = eng::distance(*p, it->second);
  // Both comparisons are strict, so a move of exactly D is neither more nor less.
  if (more ? moved > d : moved < d) return {};
  return failed("expected " + quoted(name) + " to have moved " + (more ? "more" : "less") + " than " + app::number(d) +
                " since noted but it moved " + app::number(moved));
}

Outcome expectParent(Session& s, Args& a) {
  Target t = object(s, a);
  std::string want = a.name("a parent name or none");
  if (!t.object) return failed(noObject(s.engine(), t.name));
  const eng::Object* parent = t.object->parent();
  std::string found = parent ? parent->name : "none";
  // Accepts the parent's name, its full path, or the end of that path from a slash on. "Arm/Hand"
  // matches Body/Arm/Hand but not Body/LeftArm/Hand, where the character before the match is "t".
  // The size test comes first so that the index of that character is valid.
  auto named = [&](const eng::Object& p) {
    std::string path = pathOf(p);
    return p.name == want || path == want ||
           (path.size() > want.size() && path.compare(path.size() - want.size(), want.size(), want) == 0 &&
            path[path.size() - want.size() - 1] == '/');
  };
  // "none" asks for an object at the top of the scene; for any other name, having no parent fails.
  bool ok = want == "none" ? parent == nullptr : parent && named(*parent);
  if (ok) return {};
  return failed("expected " + quoted(t.name) + " under " + (want == "none" ? "no parent" : quoted(want)) +
                " but found " + (parent ? "it under " + quoted(pathOf(*parent)) : "it without a parent"));
}

// The component, or a failure that names what the object has.
eng::Component* component(Session& s, const Target& t, const std::string& className, Outcome& failure) {
  if (!t.object) {
    failure = failed(noObject(s.engine(), t.name));
    return nullptr;
  }
  eng::Component* c = findComponent(*t.object, className);
  if (!c) {
    // The names the object does have go into the message, both as a list and to suggest a near
    // miss for a misspelt class.
    auto names = componentNames(*t.object);
    failure = failed("expected a component " + quoted(className) + " on " + quoted(t.name) + " but found " +
                     (names.empty() ? "none" : listed(names)) + didYouMean(className, names));
  }
  return c;
}

Outcome expectEnabled(Session& s, Args& a) {
  Target t = object(s, a);
  std::string className = a.need("a component class name");
  bool want = needChoice(a, "state", "true", "false");
  a.end();
  Outcome failure;
  eng::Component* c = component(s, t, className, failure);
  // A null component always comes with failure filled in, so it can be returned directly.
  if (!c) return failure;
  // Looks at the component's own switch; whether its object is active is not asked.
  if (c->enabled() == want) return {};
  return failed("expected " + className + " on " + quoted(t.name) + (want ? " enabled" : " disabled") +
                " but found it " + (want ? "disabled" : "enabled"));
}

// Compares a published field with the rest of the line, read the way the field's kind reads.
bool sameField(const FieldValue& f, Args& a, std::string& wantShown) {
  // The kind of the field decides how the words are read, so the same word may be a number for one
  // field and a text for another. Each case also fills wantShown for the failure message.
  switch (f.kind) {
    case FieldValue::Bool: {
      bool want = needChoice(a, "value", "true", "false");
      a.end();
      wantShown = want ? "true" : "false";
      return f.b == want;
    }
    case FieldValue::Int:
    case FieldValue::Real: {
      std::string w = a.need("a value");
      auto want = parseNumber<double>(w);
      if (!want) throw ArgError("bad value " + quoted(w) + " for the number field " + f.name);
      // Whole numbers must match exactly unless the script gives a tolerance, while real ones get
      // a small default.
      double tol = tolerance(a, f.kind == FieldValue::Int ? 0.0f : static_cast<float>(kNumberTolerance));
      wantShown = app::number(*want);
      double found = f.kind == FieldValue::Int ? static_cast<double>(f.i) : f.d;
      // The tiny extra allowance covers rounding in the double subtraction when the difference
      // lies right at the tolerance.
      return std::fabs(found - *want) <= tol + 1e-12;
    }
    case FieldValue::Text: {
      std::string want = a.text();
      // Quotes round the text are optional and dropped. A pair with nothing between them is the
      // way to ask for an empty text, since expect field refuses a line without a value.
      if (want.size() >= 2 && want.front() == '"' && want.back() == '"') want = want.substr(1, want.size() - 2);
      wantShown = "\"" + printable(want) + "\"";
      return f.text == want;
    }
    case FieldValue::Vector: {
      eng::Vec3 want = vectorArg(a);
      float tol = tolerance(a, kPlaceTolerance);
      wantShown = vector(want);
      return within(f.v, want, tol);
    }
    case FieldValue::Reference: {
      std::string want = a.name("an object name or none");
      wantShown = want;
      // An empty name in the field means that it refers to nothing, which the script writes as
      // "none".
      return want == "none" ? f.text.empty() : f.text == want;
    }
  }
  return false;
}

Outcome expectField(Session& s, Args& a) {
  Target t = object(s, a);
  std::string className = a.need("a component class name");
  std::string fieldName = a.need("a field name");
  // Tested before anything is looked up, so a line without a value is an error whatever the scene
  // holds.
  if (a.empty()) throw ArgError("expect field needs a value");
  Outcome failure;
  eng::Component* c = component(s, t, className, failure);
  if (!c) return failure;
  // The list is kept in a local variable because the pointer found next refers to a field within
  // it.
  FieldList fields = fieldsOf(*c);
  const FieldValue* f = fields.find(fieldName);
  if (!f) {
    auto names = fields.names();
    return failed("expected a field " + quoted(fieldName) + " on " + className + " of " + quoted(t.name) +
                  " but found " + (names.empty() ? "none published" : listed(names)) + didYouMean(fieldName, names));
  }
  std::string wantShown;
  // The value is parsed only now, since the field's kind must be known first; a malformed value
  // therefore goes unreported while the component or field is missing.
  if (sameField(*f, a, wantShown)) return {};
  return failed("expected " + className + "." + fieldName + " of " + quoted(t.name) + " = " + wantShown +
                " but found " + shown(*f));
}

// Tells an object's own switch apart from that of its parents: an object can be on itself and
// still be inactive because something above it is off.
const char* activity(const eng::Object& o) {
  if (!o.activeSelf()) return "inactive";
  return o.activeInHierarchy() ? "active" : "active, under an inactive parent";
}

// "dump FIGURE bones": every bone of the figure, one a line with its world position.
Outcome dumpBones(Session& s, const std::string& name) {
  const eng::Object* o = findObject(s.engine(), name);
  if (!o) return failed(noObject(s.engine(), name));
  // Must come before the loop, which dereferences each bone's position without testing it.
  if (!isFigure(*o))
    return failed("expected a figure " + quoted(name) + " but " + quoted(pathOf(*o)) + " has no bones");
  std::ostream& out = s.out();
  out << "bones of " << printable(pathOf(*o)) << '\n';
  for (int i = 0; i < eng::kBoneCount; ++i) {
    const eng::Bone b = eng::boneAt(i);
    out << "  " << eng::bonePath(b) << ' ' << vector(*bonePosition(*o, b)) << '\n';
  }
  return {};
}

Outcome dump(Session& s, Args& a) {
  std::string name = a.name("an object name or child path");
  const eng::Object* o = findObject(s.engine(), name);
  constexpr std::string_view kBones = " bones";
  // The whole text is tried as a name first, so an object really called "Toby bones" is dumped as
  // an object. Only then is the ending cut off, and the size test makes sure that a figure's name
  // is left.
  if (!o && name.size() > kBones.size() && name.ends_with(kBones))
    return dumpBones(s, name.substr(0, name.size() - kBones.size()));
  if (!o) return failed(noObject(s.engine(), name));
  std::ostream& out = s.out();
  out << "object " << printable(pathOf(*o)) << " (" << activity(*o) << ", tag " << printable(o->tag) << ", layer "
      << o->layer << ")\n";
  out << "  local position " << vector(o->localPosition) << " rotation " << vector(o->localEulerAngles()) << " scale "
      << vector(o->localScale) << '\n';
  out << "  world position " << vector(o->position()) << " rotation " << vector(o->eulerAngles()) << '\n';
  std::vector<std::string> children;
  // Children and components already marked as doomed are left out, so the listing shows what will
  // remain.
  for (const eng::Object* c : o->children())
    if (!c->doomed()) children.push_back(printable(c->name));
  out << "  children: " << (children.empty() ? "none" : listed(children, ", ")) << '\n';
  for (const auto& c : o->components()) {
    if (c->doomed()) continue;
    out << "  " << className(*c) << (c->enabled() ? "" : " (disabled)") << '\n';
    // A component that publishes no fields gets just its own line.
    FieldList fields = fieldsOf(*c);
    for (const FieldValue& f : fields.fields()) out << "    " << f.name << " = " << shown(f) << '\n';
  }
  return {};
}

constexpr Command kCommands[] = {
    {"dump", "dump OBJECT [bones]",
     "print an object: its path, activity, local and world place, children,\n"
     "and each component with the fields it publishes; with bones, a figure's\n"
     "bones, one a line with its world position (x, y, z)",
     dump},
    {"note", "note OBJECT", "remember where an object or a figure's bone is now, for expect moved", note},
};

// The three place checks share one function; the lambdas capture nothing, so they convert to the
// plain function pointers that the table holds.
constexpr Expectation kExpectations[] = {
    {"position", "position OBJECT X Y Z [TOL]",
     "the object's world position, each axis within TOL (0.01); OBJECT is a\nname or a child path "
     "(Topspin/rotationsarm_achse), or a figure's bone by its path under\nthe figure (Toby(Clone)/Hips/Spine)",
     [](Session& s, Args& a) { return expectPlace(s, a, Place::Position); }},
    {"rotation", "rotation OBJECT X Y Z [TOL]",
     "its local Euler angles in degrees, within TOL (0.1); angles compare\nmodulo 360, so -60 matches 300",
     [](Session& s, Args& a) { return expectPlace(s, a, Place::Rotation); }},
    {"scale", "scale OBJECT X Y Z [TOL]", "its local scale, within TOL (0.01)",
     [](Session& s, Args& a) { return expectPlace(s, a, Place::Scale); }},
    {"near", "near A B [TOL]", "objects or bones A and B (as position names them) lie within TOL\n(0.01) of each other",
     expectNear},
    {"moved", "moved OBJECT more|less D", "it moved more, or less, than D metres since note OBJECT", expectMoved},
    {"parent", "parent OBJECT NAME|none", "its parent is NAME (a name, or the end of its path), or it has none",
     expectParent},
    {"enabled", "enabled OBJECT COMPONENT true|false",
     "its component of that class (LiftScript, BoxCollider, ...) is on, or off", expectEnabled},
    {"field", "field OBJECT COMPONENT FIELD VALUE [TOL]",
     "a field the component publishes (see dump) holds VALUE: true|false,\na number (within TOL), X Y Z, "
     "a text (the rest of the line), or an\nobject's name or none",
     expectField},
};

}  // namespace

std::span<const Command> inspectCommands() { return kCommands; }
std::span<const Expectation> inspectExpectations() { return kExpectations; }

}  // namespace app
