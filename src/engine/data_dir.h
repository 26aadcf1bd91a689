#pragma once

#include <string>

namespace eng {

// The folder for the game's persistent files: `flagValue` (the --data-dir flag) when non-empty,
// else $WATERPARK_DATA_DIR, else $XDG_DATA_HOME/waterpark, else $HOME/.local/share/waterpark.
// Empty variables count as unset, and so does a relative $XDG_DATA_HOME, which the XDG rules
// declare invalid. The folder is created, with its parents, when missing; failing that is
// logged and the path is still returned, so the store reports its own failure and runs in memory.
std::string resolveDataDir(const std::string& flagValue);

// The store file inside a data folder.
std::string storePathIn(const std::string& dir);

}  // namespace eng
