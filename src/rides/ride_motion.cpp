/*
 * Looks up or checks the pieces a ride will move, logging what is missing under the ride's type
 * and object name. The functions only report; the caller must combine the results and hold the
 * ride still.
 */
#include "rides/ride_motion.h"

#include <string>

#include "engine/log.h"

namespace rides {

namespace {
std::string who(const eng::Behaviour& ride) { return ride.typeName() + " on \"" + ride.object().name + "\""; }
}  // namespace

eng::Handle<eng::Object> pieceAt(const eng::Behaviour& ride, const eng::Object* from, std::string_view path) {
  // A null start is treated like a path that leads nowhere: one error line and an empty handle.
  eng::Object* piece = from ? from->find(path) : nullptr;
  if (!piece) eng::log::error(who(ride) + ": no piece at \"" + std::string(path) + "\"; the ride stands still");
  return piece;
}

bool assigned(const eng::Behaviour& ride, const eng::Handle<eng::Object>& piece, std::string_view field) {
  if (piece) return true;
  eng::log::error(who(ride) + ": no piece set for " + std::string(field) + "; the ride stands still");
  return false;
}

bool assigned(const eng::Behaviour& ride, std::span<const eng::Handle<eng::Object>> pieces, size_t count,
              std::string_view field) {
  // Stops at the first gap, so an array gives at most one error: three set pieces with a count of
  // 4 report index 3. Pieces beyond the count are not checked.
  for (size_t i = 0; i < count; ++i)
    if (i >= pieces.size() || !pieces[i]) {
      eng::log::error(who(ride) + ": no piece set for " + std::string(field) + "[" + std::to_string(i) +
                      "]; the ride stands still");
      return false;
    }
  return true;
}

}  // namespace rides
