/*
 * Logs a failed lookup and returns normally, so need()'s caller must handle the null.
 */
#include "engine/reference.h"

#include <string>

#include "engine/log.h"

namespace eng {

void missingReference(std::string_view operation, std::string_view field) {
  log::error(std::string(operation) + ": " + std::string(field) + " is not set");
}

}  // namespace eng
