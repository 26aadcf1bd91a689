/*
 * Holds the process-wide network mode, which is Offline until set.
 */
#include "platform/net_mode.h"

namespace eng {
namespace {
NetMode gMode = NetMode::Offline;
}

NetMode netMode() { return gMode; }
void setNetMode(NetMode m) { gMode = m; }

}  // namespace eng
