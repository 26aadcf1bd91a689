#pragma once
// Files in the game's persistent data folder. Replacing a file is atomic: the new bytes are
// written beside it, flushed to disk and renamed over it, so a stop at any instant leaves
// either the old file or the new one, never a torn one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace eng {

// How long the files of the data folder must last. A folder of one run's own, removed when the
// run ends, is never flushed to disk: nothing in it has to outlive a crash, and waiting for the
// disk was most of a short run's wall time. Its files are still replaced whole.
enum class Lasting { BeyondTheRun, ThisRunOnly };

// The folder the program chose at start; empty until then (every write is then refused).
const std::string& dataFolder();
// Choosing a lasting folder removes the temporary copies that interrupted replacements left
// in it (see replaceFile).
void setDataFolder(std::string folder, Lasting lasting = Lasting::BeyondTheRun);
// Whether what is written at `path` has to be flushed to disk: false only for a path inside a
// data folder that goes with the run.
bool mustReachDisk(const std::string& path);
// `name` joined to the data folder.
std::string dataPath(const std::string& name);

bool fileExists(const std::string& path);
// The whole file, or none with `error` set; a file larger than `maxBytes` is refused.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string& error);
// Replaces (or creates) the file at `path` with `bytes`; false with `error` set when it failed,
// in which case the old file is untouched.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);
// Deletes the file if it exists; false with `error` set when it could not be deleted.
bool removeFile(const std::string& path, std::string& error);

// Told of a lasting file once it has its new contents whole (replaced, or a store's commit
// done) or is gone. Where the folder does not outlive the process by itself (the web build's
// is in memory, kept in the browser's storage), this is where each such file is kept.
using FileKeeper = std::function<void(const std::string& path, bool removed)>;
void setFileKeeper(FileKeeper keeper);
void fileChanged(const std::string& path, bool removed = false);

}  // namespace eng
