#pragma once
// Folders that belong to one run (a --fresh run's data folder) and must go when it ends, also
// when a stop signal (SIGTERM, SIGINT, SIGHUP, or SIGPIPE from a reader gone) ends it; one the
// process was started ignoring stays ignored. On the machine one thread waits for
// those signals (run_folders.cpp); a page gets no signals, and its folders are in its memory,
// so they go with it (web/run_folders.cpp).
#include <string>

namespace eng {

// Makes a folder by the mkdtemp pattern `pattern` that a stop signal removes before it ends the
// process: from the instant it exists (a signal in between waits for it). Empty when it cannot
// be made.
std::string makeRemovedWhenStopped(std::string pattern);
// From now on a stop signal removes `folder` before it ends the process.
void removeWhenStopped(const std::string& folder);
// Removes `folder` (and all in it) now, and forgets it.
void removeNow(const std::string& folder);

}  // namespace eng
