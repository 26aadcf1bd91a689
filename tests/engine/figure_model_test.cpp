// The figures' meshes, near and far: what each costs, that they are whole meshes the window can
// merge and cull, and that the far figure is the near one's outline in the near one's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/builders.h"
#include "content/figures/figures.h"
#include "content/figures/shapes.h"
#include "engine/figure.h"

namespace {

using eng::Vec3;

constexpr int kSkins = 4;
// What the window can afford for a figure close up and for one far away.
constexpr size_t kNearTriangles = 2000;
constexpr size_t kFarTriangles = 400;

size_t triangles(const std::vector<eng::FigurePart>& parts) {
  size_t n = 0;
  for (const auto& p : parts) n += p.mesh ? p.mesh->indices.size() / 3 : 0;
  return n;
}

struct Bounds {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  float strayFrom(const Bounds& o) const {
    return std::max({std::fabs(lo.x - o.lo.x), std::fabs(lo.y - o.lo.y), std::fabs(lo.z - o.lo.z),
                     std::fabs(hi.x - o.hi.x), std::fabs(hi.y - o.hi.y), std::fabs(hi.z - o.hi.z)});
  }
};

const eng::FigurePart* partOn(const std::vector<eng::FigurePart>& parts, eng::Bone b) {
  for (const auto& p : parts)
    if (p.bone == b) return &p;
  return nullptr;
}

float colourGap(eng::Color a, eng::Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// One mesh per bone of the skeleton; every triangle indexes its own mesh's vertices, has an
// area, and is wound as the engine's meshes are (clockwise seen from where its vertices'
// normals point), so that one side of a merged figure can be culled.
void expectWholeMeshes(const std::vector<eng::FigurePart>& parts, const std::string& what) {
  std::array<int, eng::kBoneCount> meshesOn{};
  for (const auto& part : parts) {
    const int b = eng::boneIndex(part.bone);
    ASSERT_TRUE(b >= 0 && b < eng::kBoneCount) << what << ": bone " << b;
    ++meshesOn[static_cast<size_t>(b)];
    ASSERT_TRUE(part.mesh) << what << " " << eng::boneName(part.bone);
    const eng::Mesh& m = *part.mesh;
    const std::string where = what + " " + m.name;
    EXPECT_FALSE(m.indices.empty()) << where;
    ASSERT_EQ(m.indices.size() % 3, 0u) << where;
    int backwards = 0, flat = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b2 = m.indices[i + 1], c = m.indices[i + 2];
      ASSERT_TRUE(a < m.vertices.size() && b2 < m.vertices.size() && c < m.vertices.size()) << where << " " << i;
      const auto &va = m.vertices[a], &vb = m.vertices[b2], &vc = m.vertices[c];
      const Vec3 face = eng::cross(vb.position - va.position, vc.position - va.position);
      if (face.length() < 1e-10f) {
        ++flat;
        continue;
      }
      if (eng::dot(face, va.normal + vb.normal + vc.normal) >= 0) ++backwards;
    }
    EXPECT_EQ(flat, 0) << where << ": triangles without area";
    EXPECT_EQ(backwards, 0) << where << ": triangles facing inwards";
  }
  for (int b = 0; b < eng::kBoneCount; ++b)
    EXPECT_EQ(meshesOn[static_cast<size_t>(b)], 1) << what << ": meshes on " << eng::boneName(eng::boneAt(b));
}

TEST(FigureModels, EveryBodyInEverySkinIsWithinItsBudgetNearAndFarAndWhole) {
  for (int c = 0; c < content::kCharacterCount; ++c)
    for (int s = 0; s < kSkins; ++s) {
      const auto model = content::figures::modelOf(c, s);
      ASSERT_TRUE(model);
      SCOPED_TRACE(model->name);
      const size_t near = triangles(model->parts), far = triangles(model->farParts);
      EXPECT_GT(near, 0u);
      EXPECT_LE(near, kNearTriangles);
      EXPECT_GT(far, 0u);
      EXPECT_LE(far, kFarTriangles);
      EXPECT_LT(far * 3, near) << "the far figure is far lighter";
      expectWholeMeshes(model->parts, "near");
      expectWholeMeshes(model->farParts, "far");
    }
}

// Far away only the face and trinkets go: each part keeps its near bounds to within the far
// cut's few centimetres (and the eyes that stand out of the face), and every colour is one the
// near figure has (a pattern sampled on fewer vertices may land between two of its shades).
TEST(FigureModels, TheFarFigureKeepsTheNearOnesOutlineAndColours) {
  for (int c = 0; c < content::kCharacterCount; ++c)
    for (int s = 0; s < kSkins; ++s) {
      const auto model = content::figures::modelOf(c, s);
      SCOPED_TRACE(model->name);
      std::vector<eng::Color> nearColours;
      for (const auto& part : model->parts)
        for (const auto& v : part.mesh->vertices) nearColours.push_back(v.color);
      for (const auto& far : model->farParts) {
        const eng::FigurePart* near = partOn(model->parts, far.bone);
        ASSERT_TRUE(near && near->mesh && far.mesh);
        Bounds nb, fb;
        for (const auto& v : near->mesh->vertices) nb.add(v.position);
        for (const auto& v : far.mesh->vertices) fb.add(v.position);
        EXPECT_LE(fb.strayFrom(nb), 0.05f) << far.mesh->name;
        for (const auto& v : far.mesh->vertices) {
          float best = 1;
          for (const auto& w : nearColours) best = std::min(best, colourGap(v.color, w));
          ASSERT_LE(best, 0.1f) << far.mesh->name << ": a colour the near figure does not have";
        }
      }
    }
}

// A round solid is cut so finely that its outline stays within the tolerance of the true
// curve, unless that would take more than the most segments; a tiny one gets the fewest.
TEST(FigureShapes, TheCutFollowsTheSizeOfTheSolid) {
  const content::figures::Detail d{0.006f, 5, 12, 10};
  int before = 0;
  for (float r = 0.001f; r < 0.5f; r *= 1.25f) {
    const int n = d.segments(r);
    EXPECT_GE(n, before) << r;
    EXPECT_GE(n, d.fewest) << r;
    EXPECT_LE(n, d.most) << r;
    if (n < d.most) {
      EXPECT_LE(r * (1 - std::cos(eng::kPi / static_cast<float>(n))), d.tolerance) << r;
    }
    before = n;
  }
  EXPECT_EQ(d.segments(0.002f), d.fewest);
  EXPECT_EQ(d.segments(0.3f), d.most);
  EXPECT_EQ(d.segments(0), d.fewest);
  EXPECT_EQ(d.segments(-1), d.fewest);
}

}  // namespace
