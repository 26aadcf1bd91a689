/*
 * Turns the common command line flags into a running session and takes the run down again. The
 * flags are checked while they are parsed; then RunScope applies the network choice and the log
 * sinks, and playerSession chooses a store, installs it and only then builds the session. The
 * current store, the data folder, the network settings and the sinks are shared by the whole
 * process, so the order of these steps matters. After the job its exit status passes through the
 * two "unless" functions, which can turn success into an error but leave an earlier failure as it
 * is.
 */
#include "options.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "content/promo_settings.h"
#include "commands.h"
#include "engine/data_dir.h"
#include "engine/wav.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/http.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"
#include "platform/run_folders.h"

namespace app {
namespace {

// The data folder of a --fresh run: the player's is neither read nor written. It goes when the
// next --fresh run of the process replaces it, or at exit (touching nothing else then: other
// files' statics may already be gone).
std::unique_ptr<RunFolder> gScratch;

}  // namespace

// A validator sees the raw text before it is converted, and answers with an empty string to accept
// it or with the error message to refuse it.
CLI::Validator finiteNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and is
        // refused, and "1e999" overflows to infinity and is refused too. Empty text would pass
        // both of those tests as 0, hence its own.
        if (text.empty() || *end != '\0' || !std::isfinite(v)) return "Value " + text + " is not a finite number";
        return "";
      },
      "");
}

// The parser writes into f, so f must outlive the parse, and a flag not given leaves the struct's
// default in place. The empty validator descriptions keep the checks out of the help text, where
// type_name already shows what is expected.
void addCommonFlags(CLI::App& cli, CommonFlags& f) {
  cli.add_option("--data-dir", f.dataDir,
                 "saved progress folder; default $WATERPARK_DATA_DIR,\n"
                 "else $XDG_DATA_HOME/waterpark, else ~/.local/share/waterpark")
      ->type_name("DIR")
      // An empty name would silently mean the default folder: the player's own progress.
      ->check(CLI::Validator(
          [](std::string& dir) { return dir.empty() ? std::string("the folder name is empty") : ""; }, ""));
  cli.add_flag("--fresh", f.fresh,
               "start from an empty store kept in memory for this run;\n"
               "the data folder is neither read nor written");
  // The parser's own conversion wraps "-1" and saturates a number past 64 bits without a word.
  auto wholeSeed = [](std::string& text) -> std::string {
    uint64_t v;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // v is set only when parsing succeeds, so it is never read here. "-1" fails because from_chars
    // takes no sign for an unsigned type, 18446744073709551616 is out of range, and "12x" parses
    // as 12 but stops before the end of the text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
      return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
    return "";
  };
  cli.add_option("--seed", f.seed, "seed of the random generator (default 1)")
      ->type_name("N")
      ->check(CLI::Validator(wholeSeed, ""));
  cli.add_option("--fps", f.fps, "frames per second of the fixed clock, 1 to 1000 (default 60)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000).description(""));
  cli.add_option("--net", f.net,
                 "offline (default): every outside service is a stand-in fed by\n"
                 "scripts; live: real ping and HTTP")
      ->type_name("offline|live")
      ->check(CLI::IsMember({"offline", "live"}).description(""));
  cli.add_option("--promo-url", f.promoUrl,
                 "address of the cross-promotion descriptor (http or https);\n"
                 "default " +
                     std::string(content::kDefaultPromoUrl))
      ->type_name("URL")
      ->check(CLI::Validator(
          [](std::string& url) {
            return eng::isWebAddress(url) ? std::string() : "Value " + url + " is not an http or https address";
          },
          ""));
  auto ipv4 = [](std::string& text) -> std::string {
    return eng::isIpv4Address(text) ? "" : "Value " + text + " is not a numeric IPv4 address such as 127.0.0.1";
  };
  // A value on the command line wins over the environment variable, and the struct's default
  // stands when neither is given.
  cli.add_option("--probe-address", f.probeAddress,
                 "the address the connectivity probe pings with --net live\n"
                 "(default 8.8.8.8; else $WATERPARK_PROBE_ADDRESS)")
      ->type_name("IPV4")
      ->envname("WATERPARK_PROBE_ADDRESS")
      ->check(CLI::Validator(ipv4, ""));
  auto webUrl = [](std::string& text) -> std::string {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0
               ? ""
               : "Value " + text + " is not an http or https URL";
  };
  cli.add_option("--remote-settings-url", f.remoteSettingsUrl,
                 "with --net live, fetch the remote settings from URL once at start\n"
                 "(else $WATERPARK_REMOTE_SETTINGS_URL; default: never)")
      ->type_name("URL")
      ->envname("WATERPARK_REMOTE_SETTINGS_URL")
      ->check(CLI::Validator(webUrl, ""));
  // Checked here, so that a run is never played through only to lose its sound at the end.
  cli.add_option("--audio-out", f.audioOut,
                 "write the mix of the run's sound to FILE, a 16-bit stereo WAV at\n"
                 "48 kHz (the same run writes the same bytes)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& path) {
            std::string why = eng::WavRecorder::problemWith(path);
            return why.empty() ? why : "cannot write the WAV file " + path + ": " + why;
          },
          ""));
  cli.add_flag("--mute", f.mute, "silence: the window plays nothing and --audio-out writes silence");
}

// Each flag and each value is an argument of its own, so a folder name with spaces needs no
// quoting. Texts that may be empty are left out when they are, since the parser refuses an empty
// --data-dir. Untouched flags give --seed 1 --fps 60 --net offline --probe-address 8.8.8.8.
std::vector<std::string> commonFlagArgs(const CommonFlags& f) {
  std::vector<std::string> args;
  if (!f.dataDir.empty()) args.insert(args.end(), {"--data-dir", f.dataDir});
  if (f.fresh) args.push_back("--fresh");
  args.insert(args.end(), {"--seed", std::to_string(f.seed), "--fps", std::to_string(f.fps), "--net", f.net});
  if (!f.promoUrl.empty()) args.insert(args.end(), {"--promo-url", f.promoUrl});
  // Written even when it is the default, so that it outranks WATERPARK_PROBE_ADDRESS in the
  // program that receives it.
  args.insert(args.end(), {"--probe-address", f.probeAddress});
  if (!f.remoteSettingsUrl.empty()) args.insert(args.end(), {"--remote-settings-url", f.remoteSettingsUrl});
  if (!f.audioOut.empty()) args.insert(args.end(), {"--audio-out", f.audioOut});
  if (f.mute) args.push_back("--mute");
  return args;
}

void applyNetMode(const CommonFlags& f) {
  // The parser lets only "offline" and "live" through, so one comparison is enough, and any other
  // text would mean offline.
  eng::setNetMode(f.net == "live" ? eng::NetMode::Live : eng::NetMode::Offline);
  content::promoDescriptorUrl() = f.promoUrl.empty() ? content::kDefaultPromoUrl : f.promoUrl;
  eng::netSettings().probeAddress = f.probeAddress;
  eng::netSettings().remoteSettingsUrl = f.remoteSettingsUrl;
}

// A folder that cannot be made or used is a mistake in the command line: playing on from an
// empty store kept in memory would lose the whole run's progress without the player noticing.
std::optional<std::string> usableDataDir(const CommonFlags& f, std::ostream& err) {
  std::string dir = eng::resolveDataDir(f.dataDir);
  std::error_code ec;
  const char* problem = nullptr;
  // Nothing here makes the folder. One still missing after resolveDataDir is reported as
  // impossible to make, and a file of that name as not a folder. The error code overloads report
  // trouble through ec instead of throwing.
  if (!std::filesystem::is_directory(dir, ec))
    problem = std::filesystem::exists(dir, ec) ? "it is not a folder" : "it cannot be made";
  else if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
    problem = "it cannot be read and written";
  if (!problem) return dir;
  err << "waterpark: cannot use data folder " << dir << ": " << problem << "\n";
  return std::nullopt;
}

std::unique_ptr<eng::Store> writableStore(const std::string& path, std::ostream& err) {
  auto store = eng::Store::open(path);
  // The opened store itself carries the reason it cannot be written, so it is asked before it is
  // dropped. An empty reason means it is usable.
  if (store->unwritable().empty()) return store;
  err << "waterpark: cannot write store file " << path << ": " << store->unwritable() << "\n";
  return nullptr;
}

int unlessWritesFailed(int status, std::ostream& err) {
  const eng::Store& store = eng::store();
  // This asks whichever store is current, so it must run before another one is installed, or the
  // failures of the job's own store go unseen.
  if (int n = store.failedWrites()) {
    err << "waterpark: " << n << (n == 1 ? " write" : " writes") << " to store file " << store.path()
        << " failed (see the error lines); their values were kept in memory for this run only\n";
    // The message is printed in either case, but only a success is turned into an error, so a
    // failed expectation keeps its own exit status.
    if (status == kExitOk) return kExitError;
  }
  return status;
}

int unlessSoundFailed(int status, Session& session, std::ostream& err) {
  // The session must still be alive here, because it finishes its own recording. An empty answer
  // means there is nothing to report.
  std::string why = session.finishSound();
  if (why.empty()) return status;
  err << "waterpark: the sound of the run was not all written: " << why << "\n";
  return status == kExitOk ? kExitError : status;
}

std::unique_ptr<eng::Store> playerStore(const CommonFlags& f, std::ostream& err) {
  if (f.fresh) {
    // The old folder goes before the new one is made, so there is at most one scratch folder at a
    // time. Assigning alone would make the second before removing the first.
    gScratch.reset();
    gScratch = std::make_unique<RunFolder>();
    if (gScratch->path().empty()) {
      err << "waterpark: cannot make a temporary data folder\n";
      return nullptr;
    }
    // Progress stays in memory even here; the folder is for the other files the game writes.
    eng::setDataFolder(gScratch->path(), eng::Lasting::ThisRunOnly);
    return eng::Store::inMemory();
  }
  auto dir = usableDataDir(f, err);
  if (!dir) return nullptr;
  eng::setDataFolder(*dir);
  return writableStore(eng::storePathIn(*dir), err);
}

SessionOptions sessionOptions(const CommonFlags& f, std::function<void(eng::Engine&)> registerScenes) {
  // The values are matched by position, so their order must follow the fields of SessionOptions.
  return {f.fps, f.seed, std::move(registerScenes), f.audioOut, f.mute};
}

RunFolder::RunFolder() {
  path_ = eng::makeRemovedWhenStopped((std::filesystem::temp_directory_path() / "waterpark-run-XXXXXX").string());
}

RunFolder::~RunFolder() {
  // An empty path means no folder was made, so there is nothing to remove. Copying is deleted, so
  // no two objects remove the same folder.
  if (path_.empty()) return;
  eng::removeNow(path_);
}

RunScope::RunScope(const CommonFlags& f, std::ostream& out) : out_(out) {
  applyNetMode(f);
  // A store error travels through the log: this sink hands the line to platformError, and the
  // log's sink below prints it on out_.
  eng::setStoreErrorSink([](const std::string& line) { eng::log::platformError(line); });
  // The sink holds this object's address, so it must be cleared before the object goes, which the
  // destructor does.
  eng::log::setSink([this](const eng::LogLine& line) { out_ << eng::log::format(line) << '\n'; });
}

RunScope::~RunScope() {
  // The store is replaced first, while both sinks are still set, so an error reported as its file
  // closes is still printed. The flush comes last, after anything that may write a line.
  eng::installStore(eng::Store::inMemory());
  eng::log::setSink(nullptr);
  eng::setStoreErrorSink(nullptr);
  out_.flush();
}

bool startedOrSaid(const Session& s, std::ostream& err, std::string_view program) {
  if (s.started()) return true;
  err << program << ": the build has no scene to start on\n";
  return false;
}

std::unique_ptr<Session> playerSession(const CommonFlags& f, std::ostream& out, std::ostream& err,
                                       std::string_view program, std::function<void(eng::Engine&)> registerScenes) {
  auto store = playerStore(f, err);
  if (!store) return nullptr;
  // Installed before the session is built, so that whatever the session reads from the current
  // store at its start is the player's.
  eng::installStore(std::move(store));
  auto session = std::make_unique<Session>(out, sessionOptions(f, std::move(registerScenes)));
  // On this failure the session goes but the store stays installed, until the end of RunScope puts
  // an empty one in its place.
  if (!startedOrSaid(*session, err, program)) return nullptr;
  return session;
}

}  // namespace app
