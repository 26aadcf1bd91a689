#pragma once
// Which outside world the platform services talk to, chosen once at start: offline (the
// default) keeps every outside service a stand-in that scripts and tests feed; live lets the
// real ones (ping, HTTP) run. Services read it when they are made.
namespace eng {

enum class NetMode { Offline, Live };

NetMode netMode();
void setNetMode(NetMode m);

}  // namespace eng
