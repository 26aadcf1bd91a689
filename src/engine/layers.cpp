/*
 * Translates between layer names and numbers by scanning one constant table, which serves both
 * directions.
 */
#include "engine/layers.h"

#include <array>
#include <string>

#include "engine/log.h"

namespace eng {

namespace {
struct Named {
  int number;
  std::string_view name;
};
constexpr std::array<Named, 7> kLayers = {{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {8, "Radar"},
    {9, "Invisible"},
}};
}  // namespace

int layerNamed(std::string_view name) {
  for (const Named& l : kLayers)
    if (l.name == name) return l.number;
  log::platformError("no layer named \"" + std::string(name) + "\"");
  return -1;
}

std::string_view layerName(int n) {
  for (const Named& l : kLayers)
    if (l.number == n) return l.name;
  // A number the table skips, such as 3, is no error here: it gives an empty view and logs
  // nothing.
  return {};
}

}  // namespace eng
