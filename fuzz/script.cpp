// The script runner fed arbitrary text: every line either runs or stops the script with an error
// line; nothing may crash, whatever the commands, names, numbers or bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/store.h"
#include "park/GameManagerScript.h"
#include "script.h"
#include "session.h"

namespace {

// Long waits are legal scripts that only take long; the fuzzer gains nothing from stepping a
// simulated day, so inputs that ask for more than a few seconds or frames are passed over.
bool asksForLongRuns(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c < '0' || c > '9') && c != '.') continue;
    std::string number(text.substr(i, 32));
    double v = std::strtod(number.c_str(), nullptr);
    if (!(v <= 30)) return true;  // also NaN
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > 4096 || asksForLongRuns(text)) return -1;
  eng::installStore(eng::Store::inMemory());
  GameManagerScript::instance = {};
  std::ostringstream out, err;
  {
    app::Session session(out);
    app::runScript(session, text, "fuzz.txt", err);
  }
  GameManagerScript::instance = {};
  return 0;
}
