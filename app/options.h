#pragma once
// The common flags of every waterpark program (the headless one and the window): the data
// folder, a fresh store, the seed, the frame rate and the outside world, and what they choose.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/store.h"
#include "session.h"

namespace app {

struct CommonFlags {
  std::string dataDir;
  bool fresh = false;
  uint64_t seed = 1;
  int fps = 60;
  std::string net = "offline";
  std::string promoUrl;  // empty: the content's default
  std::string probeAddress = "8.8.8.8";
  std::string remoteSettingsUrl;
  std::string audioOut;  // WAV file of the run's mix; empty: none
  bool mute = false;
};

// Refuses what is not a finite number ("nan", "inf"), which a range check lets through: every
// comparison with NaN is false.
CLI::Validator finiteNumber();

// Adds the common flags to `cli` (they may come before or after a subcommand).
void addCommonFlags(CLI::App& cli, CommonFlags& f);

// The same flags written out again, for handing them on to another program.
std::vector<std::string> commonFlagArgs(const CommonFlags& f);

// Sets the outside world (--net, --promo-url where the promotion panel fetches, and where the
// probe and the remote settings point) for the whole run.
void applyNetMode(const CommonFlags& f);

// The data folder named by the flag or the environment, made when missing; none (with an error
// line on `err`) when it cannot be used.
std::optional<std::string> usableDataDir(const CommonFlags& f, std::ostream& err);

// The player's store: the data folder's, or an empty one in memory with --fresh; none when the
// data folder cannot be used. The game's files go to the same data folder, or with --fresh to a
// folder of this process only, removed when the next run replaces it or the process ends.
std::unique_ptr<eng::Store> playerStore(const CommonFlags& f, std::ostream& err);

// The store file at `path`; none (with an error line naming the file and the reason) when it
// cannot be written, as a run on it would keep its progress in memory only.
std::unique_ptr<eng::Store> writableStore(const std::string& path, std::ostream& err);

// A job's exit status, turned into a failure (and said on `err`) when writes to the current store
// failed during the job: a run whose progress was not all saved did not succeed.
int unlessWritesFailed(int status, std::ostream& err);

// A job's exit status, turned into a failure (and said on `err`) when the run's WAV file does not
// hold the whole run's sound: output that failed is a failed run, as for standard output.
int unlessSoundFailed(int status, Session& session, std::ostream& err);

SessionOptions sessionOptions(const CommonFlags& f, std::function<void(eng::Engine&)> registerScenes = nullptr);

// A folder that belongs to one run (the tour's data folder, or --fresh's), made under the
// system's temporary folder and removed with everything in it when it goes. Only a folder made
// here is ever removed: the player's is never touched.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  // Empty when the folder could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What a run of either program sets up once its flags are read, and takes down at its end:
// the outside world the flags chose, and the log and the store's error lines printed on `out`
// as they are written (a session prints its own log from its start). At the end an empty store
// in memory takes the run's place, which closes its file.
class RunScope {
 public:
  RunScope(const CommonFlags& f, std::ostream& out);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  std::ostream& out_;
};

// A session on the player's store (playerStore), printing on `out`; none, with an error line on
// `err` (starting with `program` where the session is at fault), when the store cannot be used
// or the build has no scene to start on.
std::unique_ptr<Session> playerSession(const CommonFlags& f, std::ostream& out, std::ostream& err,
                                       std::string_view program,
                                       std::function<void(eng::Engine&)> registerScenes = nullptr);

// Whether the session found a scene to start on; when not, says so on `err`.
bool startedOrSaid(const Session& s, std::ostream& err, std::string_view program);

}  // namespace app
