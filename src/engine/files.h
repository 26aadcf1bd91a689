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

// Declares a name the program writes into the data folder, so that the temporary copies an
// interrupted replacement left of it are removed when the folder is chosen (and nothing else
// is: a user's "notes.txt.new-backup" is not ours). A '#' stands for a run of digits
// ("SelfCrossPromo_#.png"). Returns true, for use in a static initialiser.
bool declareOwnFile(const std::string& pattern);

// How long a FIFO may keep the program waiting: for a writer or a reader to come, or for its
// next bytes. 10 seconds, or $WATERPARK_FIFO_WAIT_MS milliseconds (for tests).
int fifoWaitMs();

// Why a whole file could not be read (see readWhole).
struct ReadProblem {
  enum Kind { None, Open, Folder, Read, TooLarge, Silent } kind = None;
  int error = 0;  // errno, for Open and Read
};

// The whole file, read in pieces (a device has no size to ask for), at most `maxBytes`: a
// regular file, a device, or a FIFO whose writer comes and goes on writing within fifoWaitMs()
// (a FIFO nobody writes to would otherwise keep the program waiting for ever). None with
// `problem` set otherwise.
std::optional<std::string> readWhole(const std::string& path, size_t maxBytes, ReadProblem& problem);

bool fileExists(const std::string& path);
// The whole file (readWhole), or none with `error` set.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string& error);
// Replaces (or creates) the regular file at `path` with `bytes`; false with `error` set when it
// failed, in which case the old file is untouched. Anything else at `path` (a symbolic link, a
// FIFO, a device, a folder) is refused: renaming over it would put a file in its place.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);
// An output file the player named (a screenshot): nothing there or a regular file is replaced
// whole; a symbolic link to one replaces the file it points to; a device or a FIFO is written
// through (a FIFO only once a reader comes, within fifoWaitMs()); anything else is refused.
// False with `error` set (naming the file and why) when it was not all written.
bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error);
// An output stream the player named (a record written as it goes): a file is made or cut to
// nothing (through a symbolic link, the file it points to), a device or a FIFO is written
// through (a FIFO once a reader comes, within fifoWaitMs()); anything else is refused. The
// open descriptor, or -1 with `error` set to why (without the file's name).
int openOutputStream(const std::string& path, std::string& error);
// What kind of thing stands at `path` without following a link ("a symbolic link", "a FIFO",
// "a device", "a folder", "a socket"), or empty for a regular file or nothing.
std::string notARegularFile(const std::string& path);
// Deletes the regular file if it exists; false with `error` set when it could not be deleted.
// Anything else of that name is left alone, and so reported.
bool removeFile(const std::string& path, std::string& error);

// Told of a lasting file once it has its new contents whole (replaced, or a store's commit
// done) or is gone. Where the folder does not outlive the process by itself (the web build's
// is in memory, kept in the browser's storage), this is where each such file is kept.
using FileKeeper = std::function<void(const std::string& path, bool removed)>;
void setFileKeeper(FileKeeper keeper);
void fileChanged(const std::string& path, bool removed = false);

}  // namespace eng
