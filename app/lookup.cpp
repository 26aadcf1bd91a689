/*
 * Resolves the names and paths a script uses to objects, components and bones, and words the
 * answer when an object is not found. findObject is the base: findBone uses it for the figure part
 * of a path, and objectNames for the parent whose children may be suggested. noObject passes those
 * names through didYouMean, which ranks them with nearestNames and joins them with listed.
 */
#include "lookup.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/figure.h"

namespace app {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Counts the insertions, deletions and replacements that turn a into b, keeping one row of the
// table. After pass i, row[j] is the cost from a's first i letters to b's first j; "lift" to
// "left" costs 1.
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      // Here row[j] still holds the previous pass, row[j - 1] already this one, and diagonal the
      // previous pass one column back.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

bool live(const eng::Object& o) { return !o.doomed(); }

// The objects a path's first part names, each with what the rest of the path reaches from it.
eng::Object* resolve(eng::Object& from, std::string_view rest) { return rest.empty() ? &from : from.find(rest); }

}  // namespace

eng::Object* findObject(const eng::Engine& engine, std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  eng::Object* inactive = nullptr;
  // Objects may share the first name, so one that lacks the rest of the path does not end the
  // search.
  for (const auto& o : engine.objects()) {
    if (!live(*o) || o->name != first) continue;
    eng::Object* found = resolve(*o, rest);
    // A live starting object can still lead to a doomed child, hence the second check.
    if (!found || found->doomed()) continue;
    if (found->activeInHierarchy()) return found;
    // Keeps the first inactive match while the loop goes on looking for an active one.
    if (!inactive) inactive = found;
  }
  return inactive;
}

namespace {
const eng::Animator* humanoidAnimator(const eng::Object& o) {
  const auto* a = o.get<eng::Animator>();
  return a && a->humanoid() ? a : nullptr;
}
}  // namespace

bool isFigure(const eng::Object& o) { return humanoidAnimator(o) || o.get<eng::Figure>(); }

std::optional<eng::Vec3> bonePosition(const eng::Object& o, eng::Bone b) {
  // An object with both a humanoid animator and a Figure is answered by the animator.
  if (const eng::Animator* a = humanoidAnimator(o)) return a->bonePosition(b);
  const eng::Figure* f = o.get<eng::Figure>();
  if (!f || !f->model) return std::nullopt;
  // A named local, so it is still alive when at.pose is read below, should the placement point to
  // it.
  eng::Pose rest;
  const eng::FigurePlacement at = f->placement(rest);
  return at.owner->toWorld(at.pose->position[static_cast<size_t>(eng::boneIndex(b))]);
}

BoneRef findBone(const eng::Engine& engine, std::string_view path) {
  // The bones' paths all start at the hips.
  for (size_t at = path.find("/Hips"); at != std::string_view::npos; at = path.find("/Hips", at + 1)) {
    auto bone = eng::boneAtPath(path.substr(at + 1));
    if (!bone) continue;
    const eng::Object* figure = findObject(engine, path.substr(0, at));
    if (figure && isFigure(*figure)) return {figure, *bone};
  }
  return {};
}

// "app::LiftScript" gives "LiftScript". The result is a view into the text typeName() returned,
// not a copy.
std::string_view className(const eng::Component& c) {
  std::string_view name = c.typeName();
  size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// Accepts the name with or without its namespace, and passes over doomed components.
eng::Component* findComponent(const eng::Object& o, std::string_view name) {
  for (const auto& c : o.components())
    if (!c->doomed() && (c->typeName() == name || className(*c) == name)) return c.get();
  return nullptr;
}

std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string want = lower(name);
  // Close enough: a third of the name may be mistyped, at least one letter.
  const size_t limit = std::max<size_t>(1, want.size() / 3);
  std::vector<std::pair<size_t, std::string>> scored;
  std::set<std::string> seen;
  for (const std::string& c : candidates) {
    // Skips the very name that was asked for, and names shared by several objects after their
    // first appearance.
    if (c == name || !seen.insert(c).second) continue;
    std::string low = lower(c);
    // A length apart greater than the limit can never be within it.
    size_t apart = low.size() > want.size() ? low.size() - want.size() : want.size() - low.size();
    if (apart > limit) continue;
    size_t d = editDistance(want, low);
    if (d <= limit) scored.emplace_back(d, c);
  }
  // Pairs sort by distance and then by name, so ties come out in the same order whatever order the
  // candidates had.
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) out.push_back(scored[i].second);
  return out;
}

std::string listed(const std::vector<std::string>& names, const char* lastJoin) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the last gap gets lastJoin, so two names read "a and b" with no comma.
    if (i) out += i + 1 == names.size() ? lastJoin : ", ";
    out += names[i];
  }
  return out;
}

std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  auto near = nearestNames(name, candidates);
  if (near.empty()) return "";
  return "; did you mean " + listed(near, " or ") + "?";
}

std::vector<std::string> objectNames(const eng::Engine& engine, std::string_view nameOrPath) {
  std::vector<std::string> names;
  size_t slash = nameOrPath.rfind('/');
  // For a path, only the last part is taken as mistyped: if the parent is not found either, the
  // list is empty and no suggestion follows.
  if (slash != std::string_view::npos) {
    if (const eng::Object* parent = findObject(engine, nameOrPath.substr(0, slash)))
      for (const eng::Object* c : parent->children()) names.push_back(c->name);
    return names;
  }
  for (const auto& o : engine.objects())
    if (live(*o)) names.push_back(o->name);
  return names;
}

std::string noObject(const eng::Engine& engine, std::string_view nameOrPath) {
  // Only the part after the last slash is compared, because objectNames returns bare names, not
  // paths.
  std::string last(nameOrPath.substr(nameOrPath.rfind('/') == std::string_view::npos ? 0 : nameOrPath.rfind('/') + 1));
  return "expected an object \"" + std::string(nameOrPath) + "\" but found none" +
         didYouMean(last, objectNames(engine, nameOrPath));
}

std::vector<std::string> componentNames(const eng::Object& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components())
    if (!c->doomed()) names.push_back(std::string(className(*c)));
  return names;
}

// Climbs to the root, putting each parent's name in front. Siblings may share names, so findObject
// on the result can return a different object.
std::string pathOf(const eng::Object& o) {
  std::string path = o.name;
  for (const eng::Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

}  // namespace app
