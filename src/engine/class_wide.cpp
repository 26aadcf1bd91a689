#include "engine/class_wide.h"

#include <vector>

namespace eng {

namespace {
// Filled while the process starts, from every file's registrations in turn.
std::vector<std::function<void()>>& registered() {
  static std::vector<std::function<void()>> all;
  return all;
}
}  // namespace

void ClassWide::add(std::function<void()> restore) { registered().push_back(std::move(restore)); }

void ClassWide::restoreAll() {
  for (const auto& restore : registered()) restore();
}

}  // namespace eng
