/*
 * Builds the meshes of rides, vehicles, animals and park furniture from simple solids. Many are
 * laid out in metres for a given measure and then shrunk into a unit box, so that placing them at
 * that measure restores their true proportions; others are built directly in unit or final size.
 * Vertex colours act as factors on the material's colour, which lets one mesh serve many tints.
 * Models of fixed shape live in function statics and sized ones in a locked cache keyed by name
 * and measure, while the channel swept along a path is built anew on each call.
 */
#include "content/models.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/mesh_build.h"

namespace content::models {

using eng::Color;
using eng::MeshBuilder;
using eng::Place;
using eng::Quat;
using eng::Vec3;

namespace {

// As a factor, white leaves the material's colour as it is, and values above 1 brighten it: a
// channel of 0.6 under kPale becomes 0.81.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTyre{0.12f, 0.12f, 0.13f, 1};
constexpr Color kShade{0.55f, 0.55f, 0.55f, 1};  // the same colour, darker
constexpr Color kPale{1.35f, 1.35f, 1.35f, 1};   // the same colour, lighter
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1};
constexpr Color kGlass{0.5f, 0.75f, 0.95f, 1};

Place at(Vec3 position, Vec3 size, Quat turn = {}) { return {position, size, turn}; }

// A model made in metres for `measure`, shrunk into the unit box that measure stretches back.
// What `b` built in metres, `measure` across, shrunk into the unit box; `shift` then moves it
// within the box (a thing built standing on y = 0 is lowered half the box to stand on its base).
MeshRef fitted(MeshBuilder& b, Vec3 measure, Vec3 shift = {}) {
  const eng::Mesh metres = b.take();
  MeshBuilder unit(metres.name);
  // Dividing by the measure makes a 2 m part of a 4 m model 0.5 long. No component of measure may
  // be zero. With a height of 6 and a shift of -0.5, y = 0 goes to -0.5 and y = 6 to 0.5.
  unit.add(metres, at(shift, {1 / measure.x, 1 / measure.y, 1 / measure.z}));
  return unit.share();
}

// Built once for each measure it is asked at.
template <class F>
MeshRef once(const char* what, Vec3 measure, F build) {
  // These statics exist once for each type F, and each lambda has its own type, so each calling
  // function has its own lock and map. The name in the key matters where one lambda builds several
  // kinds, as in animal and tube.
  static std::mutex lock;
  static std::map<std::tuple<std::string, float, float, float>, MeshRef> made;
  // Held while building, so two threads cannot build the same model twice. A build must not come
  // back into once with the same lambda type, since this mutex is not recursive.
  const std::lock_guard<std::mutex> hold(lock);
  // The sizes are compared exactly: 2.0 and 2.001 make two entries. Entries are not removed, so a
  // measure that varies continuously would keep adding meshes.
  auto key = std::make_tuple(std::string(what), measure.x, measure.y, measure.z);
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(key, build()).first;
  return it->second;
}

// Raises zero, negative or tiny sides to 1 cm, which keeps the division in fitted finite: a depth
// of 0 becomes 0.01 and scales by 100. It runs before the cache lookup, so the key and the build
// see the same numbers.
Vec3 safe(Vec3 m) { return {std::max(m.x, 0.01f), std::max(m.y, 0.01f), std::max(m.z, 0.01f)}; }

void wheel(MeshBuilder& b, Vec3 middle, float radius, float width) {
  // A cylinder stands along y; a quarter turn about the forward axis lays it along x, as an axle.
  const Quat side = Quat::axisAngle(Vec3::forward(), 90);
  b.paint(kTyre).cylinder(at(middle, {radius * 2, width, radius * 2}, side), 16);
  // The hub is 5% wider than the tyre, so it stands out on both sides instead of sharing a face
  // with it.
  b.paint(kSteel).cylinder(at(middle, {radius * 1.1f, width * 1.05f, radius * 1.1f}, side), 10);
}

}  // namespace

MeshRef tree() {
  // A function static is initialised once even when several threads arrive together, so the fixed
  // models need no lock of their own.
  static const MeshRef kTree = [] {
    // Three metres wide and six tall, as the park plants them.
    MeshBuilder b("tree");
    // The trunk's colour turns the leaves' green of the material into bark.
    b.paint({2.3f, 0.55f, 0.7f, 1}).cylinder(at({0, 1.2f, 0}, {0.45f, 2.4f, 0.45f}), 10);
    // A branch whose upper end, at 2.8 m, is buried in the main crown, which starts at 3.7 - 1.3 =
    // 2.4 m, just where the trunk ends.
    b.paint({2.1f, 0.5f, 0.62f, 1}).bar({0, 1.8f, 0}, {0.6f, 2.8f, 0.2f}, 0.18f, 6);
    b.paint({0.78f, 0.95f, 0.72f, 1}).sphere(at({0, 3.7f, 0}, {2.9f, 2.6f, 2.9f}), 7, 12);
    b.paint({0.9f, 1.05f, 0.8f, 1}).sphere(at({0.5f, 4.6f, 0.3f}, {1.9f, 1.8f, 1.9f}), 6, 10);
    b.paint({0.7f, 0.88f, 0.66f, 1}).sphere(at({-0.6f, 3.3f, -0.4f}, {1.8f, 1.6f, 1.8f}), 6, 10);
    b.paint({0.85f, 1.0f, 0.75f, 1}).sphere(at({0.2f, 5.3f, -0.2f}, {1.2f, 1.2f, 1.2f}), 5, 8);
    // Standing on its base: the unit box's middle is three metres up.
    return fitted(b, {3, 6, 3}, {0, -0.5f, 0});
  }();
  return kTree;
}

MeshRef bumperCar(Vec3 measure) {
  measure = safe(measure);
  return once("bumperCar", measure, [measure] {
    const float w = measure.x, h = measure.y, l = measure.z;
    MeshBuilder b("bumper car");
    // Centred on the box: its floor at -h/2.
    const float floor = -h / 2;
    // Heights here are fixed metres above the floor, while widths and lengths follow the measure.
    // A taller measure therefore stretches just the rear pole, which runs up to h / 2.
    b.paint(kTyre).ring(at({0, floor + 0.18f, 0}, {w * 0.95f, 1, l * 0.95f}), 0.3f, 18, 6);
    b.paint(kWhite).box(at({0, floor + 0.25f, 0}, {w * 0.85f, 0.3f, l * 0.85f}));
    b.paint(kWhite).box(at({0, floor + 0.45f, l * 0.3f}, {w * 0.8f, 0.35f, l * 0.3f}));  // the nose
    b.paint(kShade).box(at({0, floor + 0.55f, -l * 0.22f}, {w * 0.6f, 0.5f, 0.2f}));     // the seat back
    b.paint(kShade).box(at({0, floor + 0.42f, -l * 0.08f}, {w * 0.6f, 0.12f, 0.45f}));   // the seat
    b.paint(kSteel).bar({0, floor + 0.55f, l * 0.2f}, {0, floor + 0.85f, l * 0.08f}, 0.05f);
    b.paint(kTyre).ring(at({0, floor + 0.86f, l * 0.07f}, {0.34f, 1, 0.34f}, Quat::axisAngle(Vec3::right(), -30)),
                        0.06f, 14, 6);
    b.paint(kSteel).bar({0, floor + 0.4f, -l * 0.4f}, {0, h / 2, -l * 0.4f}, 0.06f);
    return fitted(b, measure);
  });
}

MeshRef car(Vec3 measure) {
  measure = safe(measure);
  return once("car", measure, [measure] {
    const float w = measure.x, h = measure.y, l = measure.z;
    // The wheels' radius follows the height, and their centres sit at floor + r, so they touch the
    // floor. For h = 1.5 that is r = 0.36 and centres at -0.39.
    const float floor = -h / 2, r = h * 0.24f;
    MeshBuilder b("car");
    b.paint(kWhite).box(at({0, floor + r + 0.25f, 0}, {w * 0.9f, 0.4f, l}));                   // the body
    b.paint(kWhite).box(at({0, floor + r + 0.55f, l * 0.3f}, {w * 0.86f, 0.35f, l * 0.38f}));  // the bonnet
    b.paint(kWhite).box(at({0, floor + r + 0.6f, -l * 0.38f}, {w * 0.86f, 0.45f, l * 0.22f}));
    b.paint(kShade).box(at({0, floor + r + 0.62f, -l * 0.12f}, {w * 0.7f, 0.55f, 0.18f}));  // the seat back
    b.paint(kGlass).box(
        at({0, floor + r + 0.95f, l * 0.08f}, {w * 0.8f, 0.4f, 0.05f}, Quat::axisAngle(Vec3::right(), -20)));
    b.paint(kTyre).ring(at({0, floor + r + 0.85f, l * 0.0f}, {0.38f, 1, 0.38f}, Quat::axisAngle(Vec3::right(), -60)),
                        0.06f, 14, 6);
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) wheel(b, {sx * w * 0.44f, floor + r, sz * l * 0.32f}, r, 0.25f);
    // Flattened lamps centred on the front face at l / 2: half of their 0.08 m depth shows, a
    // little beyond the measured length.
    b.paint({1.4f, 1.4f, 1.1f, 1}).sphere(at({-w * 0.3f, floor + r + 0.55f, l / 2}, {0.2f, 0.2f, 0.08f}), 6, 8);
    b.paint({1.4f, 1.4f, 1.1f, 1}).sphere(at({w * 0.3f, floor + r + 0.55f, l / 2}, {0.2f, 0.2f, 0.08f}), 6, 8);
    return fitted(b, measure);
  });
}

MeshRef boat(Vec3 measure) {
  measure = safe(measure);
  return once("boat", measure, [measure] {
    const float w = measure.x, h = measure.y, l = measure.z;
    MeshBuilder b("boat");
    // The hull: a long bowl, pointed at the bow.
    b.paint(kWhite).sphere(at({0, -h * 0.05f, -l * 0.05f}, {w, h * 0.9f, l * 0.9f}), 10, 20);
    // The quarter turn about the right axis points the cone forward, so its second size runs along
    // the boat and its third becomes the height. Its base, at 0.38 l - 0.125 l = 0.255 l, is sunk
    // in the hull, which reaches 0.4 l.
    b.paint(kWhite).cone(
        at({0, -h * 0.05f, l * 0.38f}, {w * 0.7f, l * 0.25f, h * 0.6f}, Quat::axisAngle(Vec3::right(), 90)), 16);
    // A size of 1 in y keeps the rim's thickness in metres while x and z stretch it to the hull.
    b.paint(kPale).ring(at({0, h * 0.38f, -l * 0.05f}, {w * 0.98f, 1, l * 0.88f}), 0.12f, 28, 6);
    b.paint({0.95f, 0.8f, 0.55f, 1}).box(at({0, h * 0.2f, -l * 0.2f}, {w * 0.8f, 0.08f, 0.35f}));
    b.paint({0.95f, 0.8f, 0.55f, 1}).box(at({0, h * 0.2f, l * 0.15f}, {w * 0.7f, 0.08f, 0.35f}));
    return fitted(b, measure);
  });
}

MeshRef swingBoat(Vec3 measure) {
  measure = safe(measure);
  return once("swingBoat", measure, [measure] {
    // Unlike the other boat, the length is the measure's x and the width its z. Parts turned by
    // alongX give their sizes as width, height, length; the unturned boxes give length first.
    const float l = measure.x, h = measure.y, w = measure.z;
    MeshBuilder b("swing boat");
    const Quat alongX = Quat::axisAngle(Vec3::up(), 90);
    // A hull along x whose ends rise into a bow and a stern.
    b.paint(kWhite).sphere(at({0, 0, 0}, {w, h * 1.1f, l * 0.92f}, alongX), 10, 20);
    // The sign s mirrors both the place and the tilt, so each cone leans outward, away from the
    // middle.
    for (float s : {-1.0f, 1.0f})
      b.paint(kWhite).cone(at({s * l * 0.43f, h * 0.35f, 0}, {w * 0.45f, h * 1.1f, w * 0.45f},
                              Quat::axisAngle(Vec3::forward(), -s * 35)),
                           12);
    b.paint({0.95f, 0.8f, 0.55f, 1}).box(at({0, h * 0.25f, 0}, {l * 0.8f, 0.08f, w * 0.85f}));
    // Five benches 0.16 l apart, from -0.32 l to 0.32 l; on a 10 m hull that is one every 1.6 m.
    for (int i = -2; i <= 2; ++i)
      b.paint(kShade).box(at({static_cast<float>(i) * l * 0.16f, h * 0.4f, 0}, {0.25f, 0.3f, w * 0.8f}));
    b.paint(kPale).ring(at({0, h * 0.48f, 0}, {w * 0.95f, 1, l * 0.85f}, alongX), 0.1f, 28, 6);
    return fitted(b, measure);
  });
}

MeshRef gondola(Vec3 measure) {
  measure = safe(measure);
  return once("gondola", measure, [measure] {
    const float w = measure.x, h = measure.y, d = measure.z;
    MeshBuilder b("gondola");
    b.paint(kWhite).cylinder(at({0, -h * 0.2f, 0}, {w * 0.95f, h * 0.6f, d * 0.95f}), 14);
    // The tub runs from -0.5 h to 0.1 h, so this rim lies on its upper edge.
    b.paint(kPale).ring(at({0, h * 0.1f, 0}, {w * 0.9f, 1, d * 0.9f}), std::min(w, d) * 0.1f, 14, 4);
    b.paint(kShade).box(at({0, h * 0.15f, -d * 0.35f}, {w * 0.7f, h * 0.7f, d * 0.12f}));
    b.paint(kSteel).bar({-w * 0.3f, h * 0.2f, d * 0.2f}, {w * 0.3f, h * 0.2f, d * 0.2f}, 0.05f);
    return fitted(b, measure);
  });
}

MeshRef chair(Vec3 measure) {
  measure = safe(measure);
  return once("chair", measure, [measure] {
    const float w = measure.x, h = measure.y, d = measure.z;
    MeshBuilder b("chair");
    b.paint(kWhite).box(at({0, -h * 0.2f, 0}, {w, h * 0.2f, d}));
    // The back rises from -0.2 h, inside the seat's thickness, to 0.5 h at the rear, so the chair
    // faces +z and the bar below crosses its front.
    b.paint(kWhite).box(at({0, h * 0.15f, -d * 0.42f}, {w, h * 0.7f, d * 0.16f}));
    for (float s : {-1.0f, 1.0f}) b.paint(kShade).box(at({s * w * 0.45f, 0, 0}, {w * 0.1f, h * 0.25f, d * 0.8f}));
    b.paint(kSteel).bar({-w * 0.4f, h * 0.05f, d * 0.45f}, {w * 0.4f, h * 0.05f, d * 0.45f}, 0.04f);
    return fitted(b, measure);
  });
}

namespace {
// The legs take whatever colour the builder was last given, so paint before calling. Each one
// starts at bodyY, inside the body, which leaves no gap at the joint: with bodyY = 0.05 h and a
// length of 0.45 h the feet are at -0.4 h.
void fourLegs(MeshBuilder& b, float w, float bodyY, float l, float legLength, float thick) {
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.cylinder(at({sx * w * 0.28f, bodyY - legLength / 2, sz * l * 0.3f}, {thick, legLength, thick}), 8);
}
}  // namespace

MeshRef horse(Vec3 measure) {
  measure = safe(measure);
  return once("horse", measure, [measure] {
    const float w = measure.x, h = measure.y, l = measure.z;
    MeshBuilder b("horse");
    const float bodyY = h * 0.05f;
    b.paint(kWhite).capsule(at({0, bodyY, 0}, {w * 0.8f, w * 0.8f, l * 0.7f}, Quat::axisAngle(Vec3::right(), 90)), 10,
                            14);
    // A bar is given by its two ends; this one starts inside the body and finishes at the head's
    // height, so the parts overlap.
    b.paint(kWhite).bar({0, bodyY + 0.05f, l * 0.28f}, {0, h * 0.4f, l * 0.4f}, w * 0.4f, 10);  // the neck
    b.paint(kWhite).capsule(
        at({0, h * 0.4f, l * 0.45f}, {w * 0.45f, w * 0.45f, l * 0.25f}, Quat::axisAngle(Vec3::right(), 100)), 8, 10);
    b.paint(kShade).box(at({0, h * 0.38f, l * 0.3f}, {w * 0.12f, h * 0.25f, l * 0.1f}));  // the mane
    b.paint({1.5f, 0.4f, 0.4f, 1})
        .box(at({0, bodyY + w * 0.42f, -l * 0.02f}, {w * 0.85f, 0.06f, l * 0.25f}));  // saddle
    // Sets the colour for fourLegs, which would otherwise take the saddle's red.
    b.paint(kWhite);
    fourLegs(b, w, bodyY, l, h * 0.45f, w * 0.18f);
    b.paint(kShade).bar({0, bodyY + 0.05f, -l * 0.35f}, {0, bodyY - h * 0.25f, -l * 0.45f}, w * 0.12f, 6);  // the tail
    return fitted(b, measure);
  });
}

MeshRef animal(Vec3 measure, bool trunk) {
  measure = safe(measure);
  // Both kinds share this lambda and so one cache. The name keeps an elephant and another animal
  // of equal measure apart.
  return once(trunk ? "elephant" : "animal", measure, [measure, trunk] {
    const float w = measure.x, h = measure.y, l = measure.z;
    MeshBuilder b(trunk ? "elephant" : "animal");
    const float bodyY = h * 0.08f;
    b.paint(kWhite).sphere(at({0, bodyY, 0}, {w, h * 0.6f, l * 0.8f}), 10, 14);
    b.paint(kWhite).sphere(at({0, h * 0.3f, l * 0.42f}, {w * 0.6f, h * 0.45f, l * 0.3f}), 8, 12);
    if (trunk) {
      b.paint(kWhite).bar({0, h * 0.25f, l * 0.55f}, {0, -h * 0.3f, l * 0.62f}, w * 0.16f, 8);
      // Flat ears, turned 25 degrees in opposite directions by s so that they mirror each other.
      for (float s : {-1.0f, 1.0f})
        b.paint(kShade).box(at({s * w * 0.35f, h * 0.32f, l * 0.38f}, {w * 0.35f, h * 0.4f, 0.05f},
                               Quat::axisAngle(Vec3::up(), s * 25)));
    } else {
      // Pointed ears sunk into the head: they start at 0.43 h, while the head's top is at 0.3 h +
      // 0.225 h = 0.525 h.
      for (float s : {-1.0f, 1.0f})
        b.paint(kShade).cone(at({s * w * 0.15f, h * 0.52f, l * 0.42f}, {w * 0.12f, h * 0.18f, w * 0.12f}), 8);
    }
    b.paint({1.5f, 0.4f, 0.4f, 1}).box(at({0, bodyY + h * 0.29f, 0}, {w * 0.7f, 0.06f, l * 0.25f}));
    b.paint(kWhite);
    fourLegs(b, w, bodyY, l, h * 0.5f, w * 0.22f);
    return fitted(b, measure);
  });
}

MeshRef aFrame(float height, float spread) {
  // Height and spread serve as the key alone. The frame stays in metres, standing on y = 0, and is
  // not shrunk, so the 0 is not divided by.
  return once("aFrame", {height, spread, 0}, [height, spread] {
    MeshBuilder b("A-frame");
    const Vec3 top{0, height, 0};
    b.paint(kWhite).bar({-spread / 2, 0, 0}, top, 0.3f);
    b.paint(kWhite).bar({spread / 2, 0, 0}, top, 0.3f);
    // At 40% of the height each leg has come in to 0.6 of its half spread, 0.3 of the whole, so
    // the crossbar ends exactly on the legs.
    b.paint(kShade).bar({-spread * 0.3f, height * 0.4f, 0}, {spread * 0.3f, height * 0.4f, 0}, 0.18f);
    for (float s : {-1.0f, 1.0f}) b.paint(kShade).box(at({s * spread / 2, 0.1f, 0}, {0.6f, 0.2f, 0.6f}));
    return b.share();
  });
}

MeshRef canopy() {
  static const MeshRef kCanopy = [] {
    // Laid out in unit size from the start, so it needs no fitting; the size it is placed at
    // stretches it.
    MeshBuilder b("canopy");
    b.paint(kWhite).cone(at({0, 0.25f, 0}, {1, 0.5f, 1}), 32);
    b.paint(kWhite).cylinder(at({0, -0.3f, 0}, {1, 0.4f, 1}), 32);
    b.paint(kPale).ring(at({0, -0.5f, 0}, {0.98f, 0.2f, 0.98f}), 0.04f, 32, 6);
    return b.share();
  }();
  return kCanopy;
}

MeshRef cabinFrame() {
  static const MeshRef kFrame = [] {
    MeshBuilder b("cabin frame");
    b.paint(kSteel).box(at({0, -0.49f, 0}, {1.02f, 0.04f, 1.02f}));
    // The roof reaches 0.53 from the middle and the posts' outer faces 0.515, so it overhangs them
    // slightly.
    b.paint(kWhite).box(at({0, 0.49f, 0}, {1.06f, 0.05f, 1.06f}));
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) b.paint(kSteel).box(at({sx * 0.49f, 0, sz * 0.49f}, {0.05f, 1, 0.05f}));
    b.paint(kSteel).box(at({-0.5f, -0.1f, 0}, {0.03f, 0.03f, 1}));
    b.paint(kSteel).box(at({0.5f, -0.1f, 0}, {0.03f, 0.03f, 1}));
    return b.share();
  }();
  return kFrame;
}

MeshRef door(Vec3 measure) {
  measure = safe(measure);
  return once("door", measure, [measure] {
    const float w = measure.x, h = measure.y, d = measure.z;
    MeshBuilder b("door");
    // Two leaves meeting in the middle, each with its window.
    for (float s : {-1.0f, 1.0f}) {
      // Each leaf spans 0.01 w to 0.49 w on its side, which leaves a gap of 0.02 w where they
      // meet.
      b.paint(kWhite).box(at({s * w * 0.25f, 0, 0}, {w * 0.48f, h, d}));
      // The leaf is a solid box without an opening, so the pane is 1.2 times as deep and shows on
      // both faces. The handle, at 1.6 times, stands out further still.
      b.paint(kGlass).box(at({s * w * 0.25f, h * 0.15f, 0}, {w * 0.34f, h * 0.45f, d * 1.2f}));
      b.paint(kSteel).box(at({s * w * 0.04f, -h * 0.05f, 0}, {0.03f, 0.18f, d * 1.6f}));
    }
    return fitted(b, measure);
  });
}

MeshRef lamp() {
  static const MeshRef kLamp = [] {
    // 0.3 wide and 4 tall, as the park plants them; the unit box's middle is halfway up.
    MeshBuilder b("lamp");
    b.paint(kWhite).cylinder(at({0, 0.15f, 0}, {0.35f, 0.3f, 0.35f}), 10);
    b.paint(kWhite).cylinder(at({0, 1.9f, 0}, {0.12f, 3.6f, 0.12f}), 8);
    b.paint({2.2f, 2.1f, 1.6f, 1}).sphere(at({0, 3.8f, 0}, {0.45f, 0.45f, 0.45f}), 8, 10);
    b.paint(kWhite).cone(at({0, 4.05f, 0}, {0.55f, 0.2f, 0.55f}), 10);
    // The measure is the size the lamp is placed at, not its bounds: the 0.55 m cap becomes 1.83
    // units wide and returns to 0.55 m when placed.
    return fitted(b, {0.3f, 4, 0.3f}, {0, -0.5f, 0});
  }();
  return kLamp;
}

MeshRef bench() {
  static const MeshRef kBench = [] {
    // 2 long, 0.8 tall and 0.6 deep.
    MeshBuilder b("bench");
    // Three seat slats at z = -0.2, -0.03 and 0.14, then two back slats at heights 0.6 and 0.75,
    // the upper one ending at the full 0.8 m.
    for (int i = 0; i < 3; ++i)
      b.paint(kWhite).box(at({0, 0.45f, -0.2f + 0.17f * static_cast<float>(i)}, {2, 0.05f, 0.13f}));
    for (int i = 0; i < 2; ++i)
      b.paint(kWhite).box(at({0, 0.6f + 0.15f * static_cast<float>(i), -0.27f}, {2, 0.1f, 0.04f}));
    for (float s : {-0.85f, 0.85f}) b.paint(kTyre).box(at({s, 0.22f, 0}, {0.08f, 0.45f, 0.55f}));
    return fitted(b, {2, 0.8f, 0.6f}, {0, -0.5f, 0});
  }();
  return kBench;
}

MeshRef coin() {
  static const MeshRef kCoin = [] {
    MeshBuilder b("coin");
    b.paint(kWhite).cylinder(at({}, {0.92f, 0.7f, 0.92f}), 16);
    b.paint(kPale).ring(at({}, {0.92f, 1, 0.92f}), 0.08f, 16, 4);
    // The coin's faces lie at y = 0.35 and -0.35; these marks reach 0.385, so they stand 0.035
    // proud on both sides.
    b.paint({1.2f, 1.1f, 0.8f, 1}).box(at({0, 0.36f, 0}, {0.12f, 0.05f, 0.45f}));
    b.paint({1.2f, 1.1f, 0.8f, 1}).box(at({0, -0.36f, 0}, {0.12f, 0.05f, 0.45f}));
    return b.share();
  }();
  return kCoin;
}

MeshRef tube(const char* kind, Vec3 size) {
  size = safe(size);
  // The key copies the name into a string, and the captured pointer is read during this call
  // alone, so kind need not outlive it. The mesh is returned at its given size, without fitting.
  return once(kind, size, [kind, size] {
    MeshBuilder b(std::string(kind) + " tube");
    const float w = size.x, h = size.y, l = size.z;
    if (std::strcmp(kind, "Banana") == 0) {
      b.paint(kWhite).capsule(at({0, 0, 0}, {w * 0.8f, h * 0.8f, l}, Quat::axisAngle(Vec3::right(), 90)), 12, 16);
      b.paint({0.55f, 0.45f, 0.2f, 1}).sphere(at({0, h * 0.1f, l * 0.48f}, {w * 0.2f, h * 0.2f, 0.2f}), 6, 8);
      for (float s : {-1.0f, 1.0f})
        b.paint(kTyre).ring(at({s * w * 0.42f, h * 0.3f, 0}, {0.3f, 1, 0.3f}, Quat::axisAngle(Vec3::forward(), 90)),
                            0.05f, 12, 6);
    } else if (std::strcmp(kind, "Fish") == 0) {
      b.paint(kWhite).sphere(at({0, 0, l * 0.05f}, {w * 0.9f, h * 0.85f, l * 0.75f}), 12, 16);
      b.paint(kPale).box(at({0, 0, -l * 0.4f}, {0.1f, h * 0.9f, l * 0.25f}, Quat::axisAngle(Vec3::right(), 45)));
      b.paint(kPale).box(at({0, h * 0.4f, 0}, {0.08f, h * 0.3f, l * 0.3f}));
      for (float s : {-1.0f, 1.0f}) {
        b.paint({1.6f, 1.6f, 1.6f, 1}).sphere(at({s * w * 0.3f, h * 0.15f, l * 0.33f}, {0.22f, 0.22f, 0.22f}), 6, 8);
        // The pupil sits further out, up and forward than the white, so it shows through the
        // white's surface.
        b.paint(kTyre).sphere(at({s * w * 0.34f, h * 0.17f, l * 0.37f}, {0.1f, 0.1f, 0.1f}), 5, 6);
      }
    } else if (std::strcmp(kind, "Double") == 0) {
      // A ring of thickness 0.35 measures 1.35 across and 0.35 high before scaling. Dividing by
      // these makes each ring 0.9 w wide, 0.8 h high and 0.45 l long.
      for (float s : {-1.0f, 1.0f})
        b.paint(kWhite).ring(at({0, 0, s * l * 0.25f}, {w * 0.9f / 1.35f, h * 0.8f / 0.35f, l * 0.45f / 1.35f}), 0.35f,
                             24, 10);
      b.paint(kPale).box(at({0, -h * 0.2f, 0}, {w * 0.3f, h * 0.2f, l * 0.2f}));
    } else {
      // Any other name gives a single ring. Dividing by 1.3 and 0.3 makes it fill the size
      // exactly: 1.3 m wide and 0.3 m high needs a scale of 1.
      b.paint(kWhite).ring(at({}, {w / 1.3f, h / 0.3f, l / 1.3f}), 0.3f, 28, 12);
      for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and goes on by quarter turns, which puts the grips on the
        // diagonals, about 0.247 w and 0.247 l from the middle.
        const float a = eng::kPi / 2 * static_cast<float>(i) + eng::kPi / 4;
        b.paint(kPale).box(at({std::cos(a) * w * 0.35f, h * 0.42f, std::sin(a) * l * 0.35f}, {0.12f, 0.08f, 0.12f}));
      }
    }
    return b.share();
  });
}

MeshRef halfPipe(const std::vector<Vec3>& path, float radius) {
  // The bends rounded off: each corner is replaced by a short arc through its neighbours'
  // midpoints, so the channel curves instead of kinking.
  std::vector<Vec3> smooth;
  // Fewer than three points have no bend to round, so the path is used as given, even when empty.
  if (path.size() < 3) {
    smooth = path;
  } else {
    // The two ends are kept as they are, so the channel still starts and stops where the path
    // does.
    smooth.push_back(path.front());
    for (size_t i = 1; i + 1 < path.size(); ++i) {
      const Vec3 a = (path[i - 1] + path[i]) * 0.5f, b = path[i], c = (path[i] + path[i + 1]) * 0.5f;
      const float span = eng::distance(a, b) + eng::distance(b, c);
      // About one step for each 0.8 m, held between 2 and 16: a span of 6 m gives 7.5, cut to 7,
      // and from about 12.8 m on the count stays at 16.
      const int steps = std::max(2, std::min(16, static_cast<int>(span / 0.8f)));
      for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        // A quadratic curve that leaves a towards b and arrives at c from b, so neighbouring arcs
        // join in the same direction. It cuts the corner: for a = (0, 0), b = (4, 0), c = (4, 4)
        // its middle is (3, 1).
        smooth.push_back(a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t));
      }
    }
    smooth.push_back(path.back());
  }
  std::vector<eng::SectionPoint> inner, outer;
  const int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    // Runs from -99 to 99 degrees, a half circle widened by a tenth, so the walls curl slightly
    // inward at the top.
    const float a = eng::kPi * (static_cast<float>(i) / kSteps - 0.5f) * 1.1f;
    // The lowest point, at angle 0, is the section's origin, so the path marks the channel's floor
    // and not its centre.
    inner.push_back({radius * std::sin(a), radius * (1 - std::cos(a))});
    // The same centre with a radius 0.08 larger gives a shell of even thickness; its lowest point
    // is at -0.08.
    outer.push_back({(radius + 0.08f) * std::sin(a), radius - (radius + 0.08f) * std::cos(a)});
  }
  MeshBuilder b("half-pipe");
  b.paint(kWhite).sweep(smooth, inner);
  b.paint(kShade).sweep(smooth, outer);
  return b.share();
}

}  // namespace content::models
