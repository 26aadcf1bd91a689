/*
 * Turns a character number and a skin number into what the engine needs to show a figure: an
 * avatar with its skeleton, a model with near and far meshes, and animation controllers. avatarOf
 * builds the skeleton, modelOf runs FigureMaker over it once per range, and addFigure hangs the
 * finished model on an object. Avatars, models and controllers are made on first request and kept
 * in static arrays, so equal requests share one object. seatedBody and seatedHold pose the same
 * skeleton sitting, to find where a rider's limbs can reach.
 */
#include "content/figures/figures.h"

#include <array>
#include <cmath>
#include <string>

#include "content/builders.h"
#include "content/figures/looks.h"
#include "content/figures/shapes.h"

namespace content::figures {

namespace {

using eng::Bone;
using eng::Color;
using eng::Vec3;

constexpr Color kEyeWhite{0.98f, 0.98f, 0.98f, 1};
constexpr Color kPupil{0.06f, 0.06f, 0.08f, 1};
constexpr Color kMouth{0.75f, 0.2f, 0.22f, 1};
constexpr Color kDark{0.08f, 0.08f, 0.1f, 1};
constexpr Color kLens{0.25f, 0.55f, 0.75f, 1};

// At t = 0 the result is a, at t = 1 it is b; the alpha of both is dropped and the result is
// opaque.
Color mix(Color a, Color b, float t) {
  return {eng::lerpf(a.r, b.r, t), eng::lerpf(a.g, b.g, t), eng::lerpf(a.b, b.b, t), 1};
}
// Scales the colour and keeps its alpha. Nothing is clamped here, so a factor above 1, such as the
// jelly hood's 1.05, can push a bright channel past 1.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// How a figure is cut near, where it may fill the screen (the character selection stage), and
// far, where it is a few dozen pixels tall and its face is a blur.
constexpr Detail kNear{0.006f, 5, 12, 10};
constexpr Detail kFar{0.03f, 4, 6, 4};
// Bands from pole to pole on the trunk's pieces, so that stripes and dots painted on their
// vertices show close up.
constexpr int kPatternRows = 8;

// Builds the parts of one figure: a mesh per bone, in that bone's axes. The far figure keeps
// the body's and costume's outline and colours and leaves out the face and small trinkets.
class FigureMaker {
 public:
  enum class Range { Near, Far };
  // Skeleton, body and costume are held by reference, so a maker must not outlive them; modelOf
  // makes one and uses it up within a single expression.
  FigureMaker(const eng::Skeleton& s, const Body& body, const Costume& costume, Range range)
      : s_(s),
        b_(body),
        c_(costume),
        far_(range == Range::Far),
        detail_(far_ ? kFar : kNear),
        h_(s.measures.height),
        g_(body.girth),
        hs_(s.headSize) {}

  // Appends 17 parts, five for the trunk and head and six for each side, without clearing what
  // `out` already holds.
  void make(std::vector<eng::FigurePart>& out) {
    hips(part(out, Bone::Hips));
    spine(part(out, Bone::Spine));
    chest(part(out, Bone::Chest));
    neck(part(out, Bone::Neck));
    head(part(out, Bone::Head));
    for (bool left : {true, false}) {
      upperArm(part(out, left ? Bone::LeftUpperArm : Bone::RightUpperArm), left);
      lowerArm(part(out, left ? Bone::LeftLowerArm : Bone::RightLowerArm));
      hand(part(out, left ? Bone::LeftHand : Bone::RightHand));
      upperLeg(part(out, left ? Bone::LeftUpperLeg : Bone::RightUpperLeg));
      lowerLeg(part(out, left ? Bone::LeftLowerLeg : Bone::RightLowerLeg));
      foot(part(out, left ? Bone::LeftFoot : Bone::RightFoot), left);
    }
  }

 private:
  struct Part {
    std::shared_ptr<eng::Mesh> mesh;
    MeshBuilder build;
  };
  // The mesh goes into `out` while it is still empty. Part shares the same pointer, so geometry
  // built afterwards shows up there, and `out` may grow and move its elements meanwhile without
  // harm.
  Part part(std::vector<eng::FigurePart>& out, Bone b) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = std::string(eng::boneName(b));
    out.push_back({b, mesh});
    return {mesh, MeshBuilder(*mesh, detail_)};
  }
  float len(Bone b) const { return s_.length(b); }
  // A joint's place in the axes of the bone it hangs from: off(Bone::Chest).y, used in the spine,
  // is how high the chest's joint lies above the spine's.
  Vec3 off(Bone b) const { return s_.offset[eng::boneIndex(b)]; }
  // With several bits in `extra`, one of them being set is enough.
  bool has(uint32_t extra) const { return (c_.extras & extra) != 0; }
  Color topColour() const { return c_.bareTop ? b_.skin : c_.top; }
  // Rows a trunk piece needs for the costume's pattern, when it is painted on that piece.
  int patternRows(bool painted) const { return painted && !far_ && c_.pattern != Pattern::Plain ? kPatternRows : 0; }

  // The costume's pattern over the vertices added since `first`; y is measured from `base`.
  void pattern(MeshBuilder& m, size_t first, float base, float span) {
    // A costume with a bare top wears its pattern on the hips piece, so the ground colour there is
    // that of the bottom.
    const Color a = c_.bareTop ? c_.bottom : c_.top, p = c_.patternColour;
    const float band = h_ * 0.035f;
    switch (c_.pattern) {
      case Pattern::Plain: return;
      case Pattern::Stripes:
        // An odd row below `base` gives -1 rather than 1, which still counts as true, so the
        // stripes go on alternating down there.
        m.recolourFrom(first, [&](Vec3 v) { return static_cast<int>(std::floor((v.y - base) / band)) % 2 ? p : a; });
        return;
      case Pattern::Dots:
        m.recolourFrom(first, [&](Vec3 v) {
          // Each dot sits in the middle of a square cell 1.4 bands wide. fmod keeps the sign of
          // its first argument, so 10 is added to hold it positive; taking off half a cell then
          // measures from the cell's centre. The dot's radius is the root of 0.12, about 0.35 of a
          // band.
          const float cx = std::fmod(std::fabs(v.x) + 10, band * 1.4f) - band * 0.7f;
          const float cy = std::fmod(v.y - base + 10, band * 1.4f) - band * 0.7f;
          return cx * cx + cy * cy < band * band * 0.12f ? p : a;
        });
        return;
      case Pattern::Rainbow: {
        static constexpr Color kBands[6] = {{0.9f, 0.15f, 0.15f, 1}, {1, 0.55f, 0.1f, 1},    {1, 0.9f, 0.15f, 1},
                                            {0.3f, 0.75f, 0.25f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.55f, 0.25f, 0.75f, 1}};
        m.recolourFrom(first, [&](Vec3 v) {
          // The span is cut into six bands counted from below, while kBands lists them from the
          // top, so the index is turned round: a vertex halfway up gives i = 3 and the colour
          // kBands[2], yellow. The clamp gives vertices beyond either end of the span the nearest
          // band.
          const int i = static_cast<int>(std::floor((v.y - base) / span * 6));
          return kBands[std::clamp(5 - i, 0, 5)];
        });
        return;
      }
      case Pattern::Gradient:
        // The pattern colour is at the bottom and fades into the ground colour towards the top.
        m.recolourFrom(first, [&](Vec3 v) { return mix(p, a, eng::clamp01((v.y - base) / span)); });
        return;
      case Pattern::Scales:
        m.recolourFrom(first, [&](Vec3 v) {
          // Column and row numbers are added, so neighbouring squares differ in parity and form a
          // chequerboard. Depth plays no part: front and back carry the same squares.
          const int i =
              static_cast<int>(std::floor((v.x + 10) / band)) + static_cast<int>(std::floor((v.y - base) / band));
          return i % 2 ? p : a;
        });
        return;
      case Pattern::Star:
      case Pattern::Cross: {
        // One sign on the front of the chest, about its middle.
        const float cy = base + span * 0.55f, r = span * 0.32f;
        const bool star = c_.pattern == Pattern::Star;
        m.recolourFrom(first, [&](Vec3 v) {
          // The back half keeps the ground colour, or the sign would show through on the figure's
          // back as well.
          if (v.z <= 0) return a;
          const float dx = v.x, dy = v.y - cy;
          bool in;
          if (star) {
            // Taking dx first measures the angle from straight up, so one of the five points faces
            // upwards. The outline swings between r at the points (0.55 + 0.45) and 0.1 r in the
            // notches (0.55 - 0.45).
            const float ang = std::atan2(dx, dy);
            in = std::sqrt(dx * dx + dy * dy) < r * (0.55f + 0.45f * std::cos(5 * ang));
          } else {
            in = (std::fabs(dx) < r * 0.22f && std::fabs(dy) < r) || (std::fabs(dy) < r * 0.22f && std::fabs(dx) < r);
          }
          return in ? p : a;
        });
        return;
      }
    }
  }

  void hips(Part p) {
    const float w = h_ * (s_.measures.hips + 0.045f * g_);
    // Taken before the ellipsoid is added, so that the pattern recolours this piece's vertices and
    // no earlier ones.
    const size_t first = p.build.vertexCount();
    p.build.ellipsoid({0, 0.005f * h_, 0}, {w, 0.065f * h_, 0.055f * h_ * g_}, c_.bottom, {}, patternRows(c_.bareTop));
    // The pattern starts at the piece's lowest point: centre 0.005 less half height 0.065 gives
    // -0.06 of the body height.
    if (c_.bareTop) pattern(p.build, first, -0.06f * h_, 0.12f * h_);
    // A shell slightly wider than the hips, where the tail begins. It is added after the pattern
    // and so keeps its plain colour.
    if (has(kTail)) p.build.ellipsoid({0, -0.02f * h_, 0}, {w * 1.05f, 0.07f * h_, 0.06f * h_ * g_}, c_.extraColour);
  }

  void spine(Part p) {
    const float up = off(Bone::Chest).y;
    const size_t first = p.build.vertexCount();
    p.build.ellipsoid({0, up * 0.45f, 0.004f * h_}, {0.07f * h_ * g_, up * 0.8f, 0.055f * h_ * g_},
                      c_.bareTop ? b_.skin : c_.top, {}, patternRows(!c_.bareTop));
    // The ellipsoid reaches down to 0.45 - 0.8 = -0.35 of `up`, so a base at -0.4 lies below all
    // its vertices and the rows count upwards from zero.
    if (!c_.bareTop) pattern(p.build, first, -off(Bone::Chest).y * 0.4f, off(Bone::Chest).y + off(Bone::Neck).y);
  }

  void chest(Part p) {
    const float up = off(Bone::Neck).y;
    // Width grows with the root of the girth and depth with the girth itself: at a girth of 1.44
    // the chest is 1.2 times as wide but 1.44 times as deep.
    const float w = h_ * (s_.measures.shoulders + 0.01f) * std::sqrt(g_);
    const size_t first = p.build.vertexCount();
    p.build.ellipsoid({0, up * 0.5f, 0}, {w, up * 0.62f, 0.06f * h_ * g_}, topColour(), {}, patternRows(!c_.bareTop));
    // Seen from the chest, -off(Bone::Chest).y is the height of the spine's joint. The pattern is
    // measured from there, and its span ends at the neck's joint.
    if (!c_.bareTop) pattern(p.build, first, -off(Bone::Chest).y, off(Bone::Chest).y + up);
    const float front = 0.06f * h_ * g_;
    if (has(kCape)) {
      p.build.box({0, up * 0.2f, -front - 0.01f * h_}, {w * 1.7f, up * 1.1f + off(Bone::Chest).y * 1.6f, 0.01f * h_},
                  c_.extraColour, eng::Quat::euler(-8, 0, 0));
      p.build.box({0, up * 0.95f, -front * 0.6f}, {w * 1.6f, 0.02f * h_, front}, c_.extraColour);
    }
    // The two ribbons are near detail; the medal they meet at is drawn at both ranges.
    if (has(kMedal) && !far_) {
      p.build.limb({-w * 0.35f, up * 0.95f, front * 0.6f}, {0, up * 0.35f, front * 1.02f}, 0.006f * h_, 0.006f * h_,
                   Color{0.15f, 0.3f, 0.85f, 1});
      p.build.limb({w * 0.35f, up * 0.95f, front * 0.6f}, {0, up * 0.35f, front * 1.02f}, 0.006f * h_, 0.006f * h_,
                   Color{0.15f, 0.3f, 0.85f, 1});
    }
    if (has(kMedal))
      p.build.facing({0, up * 0.3f, front * 1.05f}, {0.025f * h_, 0.025f * h_, 0.006f * h_}, c_.extraColour);
    if (has(kWhistle) && !far_) {
      p.build.limb({-w * 0.3f, up * 0.95f, front * 0.6f}, {0, up * 0.4f, front * 1.02f}, 0.004f * h_, 0.004f * h_,
                   kDark);
      p.build.ellipsoid({0, up * 0.35f, front * 1.05f}, {0.012f * h_, 0.012f * h_, 0.02f * h_}, c_.extraColour);
    }
    if (has(kDorsalFin))
      p.build.box({0, up * 0.6f, -front - 0.04f * h_}, {0.012f * h_, 0.12f * h_, 0.09f * h_}, c_.extraColour,
                  eng::Quat::euler(-35, 0, 0));
    if (has(kBoard))
      p.build.ellipsoid({0, up * 0.2f, -front - 0.03f * h_}, {0.13f * h_, 0.55f * h_, 0.015f * h_}, c_.extraColour,
                        eng::Quat::euler(0, 0, 20));
    if (has(kTentacles))
      for (int i = 0; i < 5; ++i) {
        // Five strands from -0.8 w to 0.8 w. Their lower ends lie 1.2 times as far out and further
        // back, so they fan away from the body.
        const float x = (static_cast<float>(i) - 2) * w * 0.4f;
        p.build.limb({x, up * 1.0f, -front * 0.8f}, {x * 1.2f, -up * 0.6f, -front * 1.2f}, 0.012f * h_, 0.006f * h_,
                     c_.extraColour);
      }
  }

  // Its ends are inside the chest and the head.
  void neck(Part p) {
    p.build.limb({0, 0, 0}, {0, off(Bone::Head).y, 0}, 0.03f * h_ * g_, 0.028f * h_ * g_, b_.skin,
                 MeshBuilder::kStartInside | MeshBuilder::kEndInside);
  }

  void head(Part p) {
    MeshBuilder& m = p.build;
    const float r = hs_ * 0.5f;
    // The origin is the head's joint. Raising the centre by the radius puts the bottom of the
    // skull exactly on it.
    const Vec3 centre{0, r, 0.02f * hs_};
    m.ellipsoid(centre, {r * 0.86f, r, r * 0.9f}, b_.skin);
    // The face: big round eyes for the toon kids, a mouth smiling under a small nose.
    const bool toon = s_.measures.head > 0.25f;
    // The same threshold on the head's share of the body decides the eye size for both the face
    // and whatever is worn over it.
    const float eyeR = hs_ * (toon ? 0.11f : 0.075f);
    // eyeY counts from the joint, so the eyes are 0.08 r above the centre, while faceZ counts from
    // the centre. Its 0.82 r is the skull's surface at the eyes: 0.9 times the root of 1 - (0.34 /
    // 0.86)² - 0.08². Change the skull's radii and this has to follow, or the eyes sink in or
    // float.
    const float eyeY = r * 1.08f, eyeX = r * 0.34f, faceZ = r * 0.82f;
    if (!far_) features(m, centre, r, eyeX, eyeY, eyeR, faceZ);
    hair(m, centre, r);
    face(m, centre, r, eyeX, eyeY, eyeR, faceZ);
    hat(m, centre, r);
  }

  // Eyes, brows, nose, mouth and ears.
  void features(MeshBuilder& m, Vec3 centre, float r, float eyeX, float eyeY, float eyeR, float faceZ) {
    for (float side : {-1.0f, 1.0f}) {
      // White, iris and pupil are stacked, each centred further forward than the one beneath (0,
      // 0.45 and 0.62 of eyeR), so that the smaller one is not buried in the larger.
      m.facing({side * eyeX, eyeY, centre.z + faceZ}, {eyeR, eyeR * 1.15f, eyeR * 0.6f}, kEyeWhite);
      m.facing({side * eyeX, eyeY - eyeR * 0.1f, centre.z + faceZ + eyeR * 0.45f},
               {eyeR * 0.55f, eyeR * 0.65f, eyeR * 0.3f}, b_.eyes);
      m.facing({side * eyeX, eyeY - eyeR * 0.1f, centre.z + faceZ + eyeR * 0.62f},
               {eyeR * 0.28f, eyeR * 0.33f, eyeR * 0.2f}, kPupil);
      m.facing({side * eyeX, eyeY + eyeR * 1.45f, centre.z + faceZ * 0.98f}, {eyeR * 0.9f, eyeR * 0.18f, eyeR * 0.2f},
               shade(b_.hair, 0.8f));
    }
    m.ellipsoid({0, r * 0.85f, centre.z + r * 0.92f}, {hs_ * 0.05f, hs_ * 0.06f, hs_ * 0.06f}, shade(b_.skin, 0.92f));
    m.facing({0, r * 0.52f, centre.z + r * 0.8f}, {hs_ * 0.13f, hs_ * 0.035f, hs_ * 0.04f}, kMouth,
             eng::Quat::euler(-10, 0, 0));
    for (float side : {-1.0f, 1.0f})
      m.ellipsoid({side * r * 0.86f, r * 0.95f, centre.z}, {hs_ * 0.05f, hs_ * 0.1f, hs_ * 0.07f}, b_.skin);
  }

  void hair(MeshBuilder& m, Vec3 c, float r) {
    // These four enclose the head, and hair would poke through them. Every other hat is worn over
    // the hair.
    if (c_.hat == Headwear::DuckHood || c_.hat == Headwear::FrogHood || c_.hat == Headwear::JellyHood ||
        c_.hat == Headwear::Helmet)
      return;
    const Color hc = b_.hair;
    if (far_ && b_.hairStyle == Hair::Curly) {
      // From afar the curls are one mop, as wide and tall as they reach.
      m.ellipsoid(c + Vec3{0, r * 0.28f, -r * 0.1f}, {r * 1.0f, r * 0.9f, r * 0.95f}, hc);
      return;
    }
    // The cap of hair shared by all styles, wider than the skull (0.92 r against 0.86 r) but set
    // back, so at its deepest it ends at 0.82 r, behind the skull's front at 0.9 r. The switch
    // adds to it what tells the styles apart.
    m.ellipsoid(c + Vec3{0, r * 0.22f, -r * 0.1f}, {r * 0.92f, r * 0.86f, r * 0.92f}, hc);
    switch (b_.hairStyle) {
      case Hair::Short: m.ellipsoid(c + Vec3{0, r * 0.75f, r * 0.45f}, {r * 0.6f, r * 0.22f, r * 0.3f}, hc); break;
      case Hair::Spiky:
        for (int i = 0; i < 7; ++i) {
          // Dividing by the number of spikes leaves the last one a seventh of a turn short of the
          // first, so no two coincide. The -0.3 in the direction leans them all back.
          const float a = static_cast<float>(i) / 7 * 2 * eng::kPi;
          const Vec3 at = c + Vec3{std::sin(a) * r * 0.45f, r * 0.8f, std::cos(a) * r * 0.4f};
          m.cone(at, Vec3{std::sin(a) * 0.4f, 1, std::cos(a) * 0.3f - 0.3f} * (r * 0.45f), r * 0.2f, 0, hc);
        }
        break;
      case Hair::Curly:
        for (int i = 0; i < 9; ++i) {
          const float a = static_cast<float>(i) / 9 * 2 * eng::kPi;
          // The cosine of 3a lifts and lowers the ring of curls three times on the way round, by
          // 0.1 r, so that it does not look like a string of beads.
          m.ellipsoid(c + Vec3{std::sin(a) * r * 0.7f, r * 0.75f + 0.1f * r * std::cos(3 * a),
                               std::cos(a) * r * 0.6f - r * 0.1f},
                      {r * 0.3f, r * 0.3f, r * 0.3f}, hc);
        }
        break;
      case Hair::Long:
        m.ellipsoid(c + Vec3{0, -r * 0.4f, -r * 0.55f}, {r * 0.9f, r * 1.2f, r * 0.45f}, hc);
        m.ellipsoid(c + Vec3{0, r * 0.8f, r * 0.4f}, {r * 0.7f, r * 0.25f, r * 0.35f}, hc);
        break;
      case Hair::Pigtails:
        for (float side : {-1.0f, 1.0f}) {
          m.ellipsoid(c + Vec3{side * r * 1.05f, r * 0.35f, -r * 0.2f}, {r * 0.32f, r * 0.45f, r * 0.32f}, hc);
          if (!far_)
            m.ellipsoid(c + Vec3{side * r * 0.92f, r * 0.6f, -r * 0.2f}, {r * 0.12f, r * 0.12f, r * 0.12f},
                        Color{1, 0.4f, 0.6f, 1});
        }
        break;
      case Hair::Bun:
        m.ellipsoid(c + Vec3{0, r * 0.95f, -r * 0.55f}, {r * 0.38f, r * 0.38f, r * 0.38f}, hc);
        m.ellipsoid(c + Vec3{0, r * 0.8f, r * 0.4f}, {r * 0.7f, r * 0.25f, r * 0.35f}, hc);
        break;
    }
  }

  void face(MeshBuilder& m, Vec3 c, float r, float eyeX, float eyeY, float eyeR, float faceZ) {
    // Just ahead of the pupils, which are centred at 0.62 of eyeR, so lenses and the eye patch
    // cover the eyes.
    const float z = c.z + faceZ + eyeR * 0.7f;
    if (far_) return farFace(m, c, r, eyeX, eyeY, eyeR, z);
    if (has(kSunglasses) || has(kGoggles) || has(kMask)) {
      const Color lens = has(kGoggles) ? kLens : kDark;
      const Color frame = has(kGoggles) ? c_.extraColour : (has(kMask) ? c_.extraColour : kDark);
      if (has(kMask)) m.box({0, eyeY, z - eyeR * 0.3f}, {eyeX * 2 + eyeR * 3.2f, eyeR * 1.6f, eyeR * 0.4f}, frame);
      for (float side : {-1.0f, 1.0f}) {
        // A mask replaces the lenses, whichever glasses are set with it; goggles keep their straps
        // and sunglasses their top bar.
        if (!has(kMask)) m.facing({side * eyeX, eyeY, z}, {eyeR * 1.25f, eyeR * 1.05f, eyeR * 0.3f}, lens);
        if (has(kGoggles))
          m.limb({side * eyeX * 0.4f, eyeY, z}, {side * r * 0.95f, eyeY, c.z}, eyeR * 0.3f, eyeR * 0.3f, frame);
      }
      if (has(kSunglasses))
        m.box({0, eyeY + eyeR * 0.5f, z}, {eyeX * 2 + eyeR * 2.4f, eyeR * 0.3f, eyeR * 0.3f}, kDark);
    }
    if (has(kEyePatch)) {
      m.facing({-eyeX, eyeY, z}, {eyeR * 1.3f, eyeR * 1.2f, eyeR * 0.35f}, kDark);
      m.limb({-r * 0.9f, eyeY + eyeR * 2, c.z}, {r * 0.9f, eyeY - eyeR, c.z + r * 0.6f}, eyeR * 0.15f, eyeR * 0.15f,
             kDark);
    }
    if (has(kBeak)) m.ellipsoid({0, r * 0.65f, c.z + r * 0.95f}, {r * 0.35f, r * 0.12f, r * 0.35f}, c_.extraColour);
    if (has(kFlower)) {
      // Five petals stand 72 degrees apart round this point, and the yellow middle is set a little
      // further forward so that it shows between them.
      const Vec3 at = c + Vec3{r * 0.6f, r * 0.9f, r * 0.35f};
      for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) / 5 * 2 * eng::kPi;
        m.facing(at + Vec3{std::cos(a) * r * 0.16f, std::sin(a) * r * 0.16f, 0.02f * r},
                 {r * 0.12f, r * 0.12f, r * 0.06f}, c_.extraColour);
      }
      m.facing(at + Vec3{0, 0, r * 0.05f}, {r * 0.09f, r * 0.09f, r * 0.06f}, Color{1, 0.9f, 0.2f, 1});
    }
  }

  // From afar, glasses, goggles and a mask are one band across the eyes, and a flower one blot.
  void farFace(MeshBuilder& m, Vec3 c, float r, float eyeX, float eyeY, float eyeR, float z) {
    // A mask wins over glasses here and goggles win over sunglasses, so just one band is drawn. It
    // also stands in for the eyes, which the far head does not have.
    if (has(kMask)) {
      m.box({0, eyeY, z - eyeR * 0.3f}, {eyeX * 2 + eyeR * 3.2f, eyeR * 1.6f, eyeR * 0.4f}, c_.extraColour);
    } else if (has(kSunglasses) || has(kGoggles)) {
      m.box({0, eyeY, z - eyeR * 0.1f}, {eyeX * 2 + eyeR * 2.5f, eyeR * 2.1f, eyeR * 0.5f},
            has(kGoggles) ? kLens : kDark);
    }
    if (has(kBeak)) m.ellipsoid({0, r * 0.65f, c.z + r * 0.95f}, {r * 0.35f, r * 0.12f, r * 0.35f}, c_.extraColour);
    if (has(kFlower))
      m.facing(c + Vec3{r * 0.6f, r * 0.9f, r * 0.37f}, {r * 0.28f, r * 0.28f, r * 0.08f}, c_.extraColour);
  }

  void hat(MeshBuilder& m, Vec3 c, float r) {
    const Color hc = c_.hatColour;
    // The common seat of the hats, near the crown and slightly back. Hoods, the helmet and the
    // headband are placed from the head's centre instead.
    const Vec3 top = c + Vec3{0, r * 0.85f, -r * 0.05f};
    switch (c_.hat) {
      case Headwear::None: return;
      case Headwear::SailorHat:
        m.cone(top - Vec3{0, r * 0.15f, 0}, {0, r * 0.4f, 0}, r * 0.8f, r * 0.85f, hc);
        // The ribbon is a little wider than the hat it runs round, 0.84 r against 0.8 r, or it
        // would vanish inside.
        if (!far_)
          m.cone(top - Vec3{0, r * 0.17f, 0}, {0, r * 0.12f, 0}, r * 0.84f, r * 0.86f, Color{0.1f, 0.15f, 0.4f, 1});
        return;
      case Headwear::Cap:
        m.ellipsoid(top - Vec3{0, r * 0.05f, 0}, {r * 0.9f, r * 0.45f, r * 0.92f}, hc);
        m.box(top + Vec3{0, -r * 0.15f, r * 0.95f}, {r * 1.2f, r * 0.05f, r * 0.7f}, hc, eng::Quat::euler(-8, 0, 0));
        if (!far_) m.facing(top + Vec3{0, r * 0.05f, r * 0.7f}, {r * 0.3f, r * 0.22f, r * 0.1f}, Color{1, 1, 1, 1});
        return;
      case Headwear::PirateHat:
        m.ellipsoid(top, {r * 1.5f, r * 0.12f, r * 1.1f}, hc);
        m.ellipsoid(top + Vec3{0, r * 0.25f, 0}, {r * 0.85f, r * 0.5f, r * 0.8f}, hc);
        if (!far_) m.facing(top + Vec3{0, r * 0.35f, r * 0.72f}, {r * 0.18f, r * 0.18f, r * 0.06f}, Color{1, 1, 1, 1});
        return;
      case Headwear::CaptainCap:
        m.cone(top - Vec3{0, r * 0.1f, 0}, {0, r * 0.4f, 0}, r * 0.9f, r * 1.05f, hc);
        if (!far_) m.cone(top - Vec3{0, r * 0.12f, 0}, {0, r * 0.14f, 0}, r * 0.92f, r * 0.93f, kDark);
        m.box(top + Vec3{0, -r * 0.12f, r * 0.85f}, {r * 1.1f, r * 0.05f, r * 0.5f}, kDark,
              eng::Quat::euler(-12, 0, 0));
        if (!far_)
          m.facing(top + Vec3{0, r * 0.12f, r * 0.92f}, {r * 0.15f, r * 0.12f, r * 0.05f},
                   Color{0.95f, 0.75f, 0.2f, 1});
        return;
      case Headwear::DuckHood:
      case Headwear::FrogHood:
      case Headwear::JellyHood: {
        // A hood round the back and top of the head that leaves the face free.
        m.ellipsoid(c + Vec3{0, r * 0.2f, -r * 0.22f}, {r * 1.02f, r * 1.02f, r * 0.92f}, hc);
        if (c_.hat == Headwear::FrogHood)
          for (float side : {-1.0f, 1.0f}) {
            const Vec3 at = c + Vec3{side * r * 0.5f, r * 1.05f, r * 0.25f};
            m.ellipsoid(at, {r * 0.3f, r * 0.3f, r * 0.3f}, hc);
            m.facing(at + Vec3{0, 0, r * 0.22f}, {r * 0.17f, r * 0.17f, r * 0.12f}, kEyeWhite);
            if (!far_) m.facing(at + Vec3{0, 0, r * 0.32f}, {r * 0.08f, r * 0.1f, r * 0.05f}, kPupil);
          }
        if (c_.hat == Headwear::DuckHood)
          m.ellipsoid(c + Vec3{0, r * 1.2f, -r * 0.2f}, {r * 0.1f, r * 0.35f, r * 0.25f}, hc);
        if (c_.hat == Headwear::JellyHood)
          m.ellipsoid(c + Vec3{0, r * 0.55f, -r * 0.1f}, {r * 1.2f, r * 0.8f, r * 1.15f}, shade(hc, 1.05f));
        return;
      }
      case Headwear::Helmet:
        m.ellipsoid(c + Vec3{0, r * 0.2f, -r * 0.2f}, {r * 1.08f, r * 1.08f, r * 0.98f}, Color{0.95f, 0.95f, 0.97f, 1});
        m.cone(c + Vec3{0, -r * 0.55f, 0}, {0, r * 0.18f, 0}, r * 0.95f, r * 0.95f, Color{0.85f, 0.12f, 0.12f, 1});
        if (!far_)
          m.ellipsoid(c + Vec3{0, r * 1.25f, 0}, {r * 0.06f, r * 0.25f, r * 0.06f}, Color{0.85f, 0.12f, 0.12f, 1});
        return;
      case Headwear::Headband: m.cone(c + Vec3{0, r * 0.55f, 0}, {0, r * 0.18f, 0}, r * 0.9f, r * 0.88f, hc); return;
      case Headwear::SunHat:
        m.cone(top - Vec3{0, r * 0.12f, 0}, {0, r * 0.05f, 0}, r * 1.8f, r * 1.7f, hc);
        m.ellipsoid(top, {r * 0.85f, r * 0.45f, r * 0.85f}, hc);
        if (!far_)
          m.cone(top - Vec3{0, r * 0.08f, 0}, {0, r * 0.12f, 0}, r * 0.87f, r * 0.84f, Color{1, 0.45f, 0.2f, 1});
        return;
    }
  }

  void upperArm(Part p, bool) {
    // Limbs hang from their joint along -y. The left bone's length serves both sides here and in
    // the other limbs, so the skeleton's two sides must be equally long.
    const float l = len(Bone::LeftUpperArm);
    // `sleeves` colours the whole upper arm down to the elbow; the lower arm is skin in every
    // costume.
    const Color c = c_.sleeves ? c_.top : b_.skin;
    const size_t first = p.build.vertexCount();
    p.build.limb({0, 0, 0}, {0, -l, 0}, 0.032f * h_ * g_, 0.026f * h_ * g_, c);
    if (c_.bareTop || c_.sleeves) return;
    if (far_) return sleeveOnto(p.build, first, -l * 0.3f, c_.top);
    // The short sleeve is a shell over the arm and has to stay thicker all the way: 0.036 against
    // 0.032 at the shoulder, and 0.033 against about 0.030 at the hem.
    p.build.limb({0, 0.005f * h_, 0}, {0, -l * 0.3f, 0}, 0.036f * h_ * g_, 0.033f * h_ * g_, c_.top,
                 MeshBuilder::kEndInside);
  }

  // From afar a short sleeve or leg of the costume is painted on the limb from its joint, rather
  // than worn over it.
  void sleeveOnto(MeshBuilder& m, size_t first, float hem, Color c) {
    // y falls from 0 at the joint, so whatever is above the negative `hem` is cloth: with an arm
    // of 0.3 and the hem at -0.09, a vertex at -0.05 is cloth and one at -0.2 is skin.
    m.recolourFrom(first, [&, skin = b_.skin](Vec3 v) { return v.y > hem ? c : skin; });
  }

  // The lower limbs start inside the ball the upper ones end in at the elbow and the knee.
  void lowerArm(Part p) {
    // Begins with the radius the upper arm ends in, 0.026; a change to one needs the other, or a
    // step appears at the elbow. The legs match in the same way at the knee, with 0.036.
    p.build.limb({0, 0, 0}, {0, -len(Bone::LeftLowerArm), 0}, 0.026f * h_ * g_, 0.02f * h_ * g_, b_.skin,
                 MeshBuilder::kStartInside);
  }

  void hand(Part p) {
    const float l = 0.09f * h_;
    p.build.ellipsoid({0, -l * 0.45f, 0}, {0.024f * h_ * g_, l * 0.5f, 0.015f * h_ * g_}, b_.skin);
    // The thumb points forward on either hand, which is why the side does not matter here.
    if (!far_) p.build.ellipsoid({0, -l * 0.2f, 0.015f * h_}, {0.01f * h_, 0.022f * h_, 0.01f * h_}, b_.skin);
  }

  void upperLeg(Part p) {
    const float l = len(Bone::LeftUpperLeg);
    // A tail counts as covering and overrides the trousers: both legs take its colour, and no
    // short leg is drawn over them.
    const bool covered = c_.trousers || has(kTail);
    const Color legColour = has(kTail) ? c_.extraColour : (covered ? c_.bottom : b_.skin);
    // The hip's ball is inside the hips but for a rim.
    const size_t first = p.build.vertexCount();
    p.build.limb({0, 0, 0}, {0, -l, 0}, 0.048f * h_ * g_, 0.036f * h_ * g_, legColour, MeshBuilder::kStartInside);
    if (covered) return;
    if (far_) return sleeveOnto(p.build, first, -l * 0.35f, c_.bottom);
    // The short trouser leg, again a shell that must stay outside the limb: at the hem 0.047
    // against about 0.044.
    p.build.limb({0, 0, 0}, {0, -l * 0.35f, 0}, 0.052f * h_ * g_, 0.047f * h_ * g_, c_.bottom,
                 MeshBuilder::kStartInside | MeshBuilder::kEndInside);
  }

  void lowerLeg(Part p) {
    const Color c = has(kTail) ? c_.extraColour : (c_.trousers ? c_.bottom : b_.skin);
    p.build.limb({0, 0, 0}, {0, -len(Bone::LeftLowerLeg), 0}, 0.036f * h_ * g_, 0.026f * h_ * g_, c,
                 MeshBuilder::kStartInside);
  }

  void foot(Part p, bool left) {
    const float a = s_.ankle, fl = s_.footLength;
    // With a tail there are no shoes or fins. Each foot becomes one flat half of the tail's end,
    // moved and turned 25 degrees to its own side; left is -x.
    if (has(kTail)) {
      const float side = left ? -1.0f : 1.0f;
      p.build.ellipsoid({side * 0.04f * h_, -a * 0.5f, -fl * 0.1f}, {0.09f * h_, 0.012f * h_, fl * 0.5f},
                        c_.extraColour, eng::Quat::euler(0, side * 25, 0));
      return;
    }
    p.build.ellipsoid({0, -a * 0.45f, fl * 0.3f}, {0.032f * h_ * g_, a * 0.65f, fl * 0.55f}, c_.shoes);
    if (has(kFins))
      p.build.box({0, -a * 0.85f, fl * 0.95f}, {0.09f * h_, 0.01f * h_, fl * 1.2f}, c_.extraColour,
                  eng::Quat::euler(-5, 0, 0));
  }

  const eng::Skeleton& s_;
  const Body& b_;
  const Costume& c_;
  // Must stay declared before detail_: members are initialised in the order of declaration, and
  // detail_ is chosen by far_.
  bool far_;
  Detail detail_;
  // Most sizes are fractions of the height h_, so a figure scales as a whole. The girth g_
  // multiplies thicknesses and leaves bone lengths alone.
  float h_, g_, hs_;
};

// The width of one character's row in modelOf's cache. Each character's list of skin names must
// have at least this many entries.
constexpr int kSkins = 4;

}  // namespace

std::shared_ptr<const eng::Avatar> avatarOf(int character) {
  static std::array<std::shared_ptr<const eng::Avatar>, kCharacterCount> made;
  // A number outside the roster falls back to character 0 and shares that character's avatar;
  // modelOf does the same, and treats an unknown skin as skin 0.
  const int i = character >= 0 && character < kCharacterCount ? character : 0;
  auto& a = made[static_cast<size_t>(i)];
  if (!a)
    a = std::make_shared<const eng::Avatar>(std::string(roster()[static_cast<size_t>(i)].name) + "Avatar",
                                            eng::Skeleton::build(bodyOf(i).proportions));
  return a;
}

std::shared_ptr<const eng::FigureModel> modelOf(int character, int skin) {
  static std::array<std::shared_ptr<const eng::FigureModel>, kCharacterCount * kSkins> made;
  const int i = character >= 0 && character < kCharacterCount ? character : 0;
  const int s = skin >= 0 && skin < kSkins ? skin : 0;
  // One row of kSkins slots per character: character 2 with skin 3 is at 2 * 4 + 3 = 11.
  auto& m = made[static_cast<size_t>(i * kSkins + s)];
  if (!m) {
    auto model = std::make_shared<eng::FigureModel>();
    const CharacterInfo& info = roster()[static_cast<size_t>(i)];
    model->name = std::string(info.name) + " " + info.skins[static_cast<size_t>(s)];
    // Taken from the cached avatar, so the meshes are cut to the same joints that the avatar
    // carries.
    model->skeleton = avatarOf(i)->skeleton;
    for (auto [range, parts] :
         {std::pair{FigureMaker::Range::Near, &model->parts}, {FigureMaker::Range::Far, &model->farParts}})
      FigureMaker(model->skeleton, bodyOf(i), costumeOf(i, s), range).make(*parts);
    // Stored only once both ranges are built. If building throws, the slot stays empty and the
    // next call starts afresh.
    m = model;
  }
  return m;
}

std::shared_ptr<const eng::AnimController> controllerOf(Controller c) {
  using eng::Motion;
  // One slot per controller, indexed by the enum's value. A new controller needs a larger array
  // and its own case; without the case the slot stays empty and a null pointer is returned.
  static std::array<std::shared_ptr<const eng::AnimController>, 7> made;
  auto& slot = made[static_cast<size_t>(c)];
  if (slot) return slot;
  // A controller with a single state, which bears the controller's own name.
  auto one = [](const char* name, Motion m) {
    return std::make_shared<const eng::AnimController>(name, std::vector<eng::AnimState>{{name, m}});
  };
  switch (c) {
    case Controller::Locomotion:
      // The jumps are the states the locomotion plays by name.
      slot = std::make_shared<const eng::AnimController>(
          "Locomotion", std::vector<eng::AnimState>{{"Locomotion", Motion::Locomotion},
                                                    {"TK_IP_jump", Motion::Jump, 0.9f},
                                                    {"TK_IP_runjump", Motion::Jump, 0.9f}});
      break;
    case Controller::SeatedIdle: slot = one("SeatedIdle", Motion::Seated); break;
    case Controller::HappySitting: slot = one("HappySitting", Motion::Cheering); break;
    case Controller::Driving: slot = one("Driving", Motion::Seated); break;
    case Controller::IdleStanding: slot = one("IdleStanding", Motion::Standing); break;
    case Controller::Audience: slot = one("Audience", Motion::Standing); break;
    case Controller::Stage: slot = one("Stage", Motion::Standing); break;
  }
  return slot;
}

SeatedBody seatedBody(int character) {
  const eng::Skeleton& s = avatarOf(character)->skeleton;
  eng::Pose p;
  eng::MotionInput in;
  // The gesture sets the pose and place() then works out the joints' positions from it, so the
  // positions are read last. Only the right side is measured; arm and leg are the full lengths
  // from shoulder to wrist and from hip to ankle.
  in.gesture = eng::Gesture::Sit;
  eng::poseGesture(s, in, p);
  p.place(s);
  return {p.position[eng::boneIndex(Bone::RightUpperArm)], p.position[eng::boneIndex(Bone::RightUpperLeg)],
          s.length(Bone::RightUpperArm) + s.length(Bone::RightLowerArm),
          s.length(Bone::RightUpperLeg) + s.length(Bone::RightLowerLeg)};
}

SeatedHold seatedHold(int character) {
  // Hand and foot targets as shares of limb length, so that they suit every body. For an arm of
  // 0.6 the hand goes 0.18 below the shoulder and 0.42 forward. With the shoulder at z = 0 that is
  // about 0.46 away, 0.76 of the arm, which leaves the elbow bent. The foot is likewise at about
  // 0.88 of the leg.
  const SeatedBody body = seatedBody(character);
  return {{body.shoulder.x * 0.8f, body.shoulder.y - 0.3f * body.arm, 0.7f * body.arm},
          {body.hip.x + 0.02f, body.hip.y - 0.5f * body.leg, 0.72f * body.leg}};
}

// The component belongs to the object and the caller gets a reference to it. The model is shared
// by all figures of that character and skin.
eng::Figure& addFigure(eng::Object& o, int character, int skin) {
  auto& f = o.add<eng::Figure>();
  f.model = modelOf(character, skin);
  return f;
}

}  // namespace content::figures
