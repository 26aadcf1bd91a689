#include "engine/store.h"

#include "engine/files.h"
#include "engine/toolchain.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace eng {
namespace {

std::function<void(const std::string&)>& errorSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

std::unique_ptr<Store>& currentStore() {
  static std::unique_ptr<Store> current;
  return current;
}

// SQLite files that belong to a database file and must travel with it: a stale write-ahead log
// left beside a fresh file would be replayed into it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Result codes that mean the file itself is bad, as opposed to a passing condition (another
// process holding a lock, memory or disk running out) that says nothing about its contents.
// SQLITE_ERROR here comes from a table of our name with another shape.
bool fileIsUnusable(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: return true;
    default: return false;
  }
}

bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: check first, accepting the small race.
  if (exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool anyExists(const std::string& base) {
  if (exists(base)) return true;
  for (const char* side : kSideFiles) {
    if (exists(base + side)) return true;
  }
  return false;
}

// Moves the file and its side files to the first free "<path>.corrupt-<N>". Returns the new name,
// or an empty string with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
  std::string dest;
  for (int n = 1;; ++n) {
    dest = path + ".corrupt-" + std::to_string(n);
    if (anyExists(dest)) continue;
    if (renameNoReplace(path, dest)) break;
    if (errno == EEXIST) continue;
    error = std::strerror(errno);
    return "";
  }
  for (const char* side : kSideFiles) {
    if (exists(path + side) && !renameNoReplace(path + side, dest + side)) {
      error = "moved the file to " + dest + " but not its " + side + " file: " + std::strerror(errno);
      return "";
    }
  }
  return dest;
}

std::string toText(const std::variant<int, float, std::string>& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  char buf[32];
  std::to_chars_result r = std::holds_alternative<int>(v) ? std::to_chars(buf, buf + sizeof buf, std::get<int>(v))
                                                          : eng::to_chars(buf, buf + sizeof buf, std::get<float>(v));
  return std::string(buf, r.ptr);
}

const char* typeName(const std::variant<int, float, std::string>& v) {
  static constexpr const char* names[] = {"int", "float", "string"};
  return names[v.index()];
}

template <typename T>
bool parseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = eng::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// The kill trials (scripts/kill_trials.sh) follow the commits from outside the process. With
// WATERPARK_STORE_TRACE naming a file, each commit appends its writes to it before the commit,
// one "N<TAB>key<TAB>type<TAB>value" line each and all in one piece (a kill between two of them
// would show a commit that takes coins without the skin they paid for), then "N<TAB>committed"
// once the commit has returned. WATERPARK_STORE_KILL=after:N kills the process with SIGKILL
// right after the N-th commit; before:N right before it, with its "committed" line already
// written: the trials' negative control, a loss their checker has to catch.
struct CommitHooks {
  int traceFd = -1;
  long commits = 0;
  long killAfter = 0;
  long killBefore = 0;
};

CommitHooks& hooks() {
  static CommitHooks h = [] {
    CommitHooks made;
    if (const char* trace = std::getenv("WATERPARK_STORE_TRACE"); trace && *trace)
      made.traceFd = ::open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (const char* kill = std::getenv("WATERPARK_STORE_KILL")) {
      std::string k = kill;
      long n = 0;
      auto number = [&](size_t from) { return parseWhole(k.substr(from), n) && n > 0; };
      if (k.rfind("after:", 0) == 0 && number(6)) made.killAfter = n;
      if (k.rfind("before:", 0) == 0 && number(7)) made.killBefore = n;
    }
    return made;
  }();
  return h;
}

std::string traceField(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Appends whole lines with one write(): once it returns they are in the kernel's hands and
// survive a SIGKILL, and a kill cannot leave only some of them in the file.
void traceLines(const std::string& lines) {
  int fd = hooks().traceFd;
  if (fd < 0 || lines.empty()) return;
  // A trace that cannot be written only costs the trials their evidence; the commit goes on.
  if (::write(fd, lines.data(), lines.size()) < 0) {
  }
}

void traceLine(const std::string& line) { traceLines(line + "\n"); }

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

constexpr const char* kSetAsideTable = "kv_set_aside";

}  // namespace

void setStoreErrorSink(std::function<void(const std::string&)> sink) { errorSink() = std::move(sink); }

void logStoreError(const std::string& line) {
  // SQLite's integrity report and odd keys can span lines; the log keeps one line per error.
  std::string oneLine = line;
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  if (errorSink()) {
    errorSink()(oneLine);
  } else {
    std::cerr << "error: " << oneLine << '\n';
  }
}

std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store()); }

std::unique_ptr<Store> Store::open(const std::string& path) {
  std::unique_ptr<Store> s(new Store());
  if (path.empty()) {
    logStoreError("no store file given; keeping values in memory only for this run");
    s->unwritable_ = "no store file given";
    return s;
  }
  auto memoryOnly = [&](const std::string& line, const std::string& why) {
    logStoreError(line + "; keeping values in memory only for this run");
    s->unwritable_ = why;
    return std::move(s);
  };
  // SQLite would wait for ever on a FIFO and read a device as if it were a file: only a regular
  // file (or nothing yet) holds a store. A link to one is followed.
  for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
    struct stat st;
    // (A folder in its place is moved aside, as an unreadable file is.)
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) continue;
    const char* kind = S_ISFIFO(st.st_mode) ? "a FIFO" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
    const std::string what = file == path ? std::string("it") : "its " + file.substr(path.size()) + " file";
    return memoryOnly("store file " + file + " is " + kind, what + " is " + kind + ", not a file a store is kept in");
  }
  std::string error;
  int rc = s->attach(path, error);
  if (rc == SQLITE_OK) return s;

  if (!fileIsUnusable(rc))
    return memoryOnly("could not open store file " + path + " (" + error + ")", "it could not be opened: " + error);
  if (!exists(path))
    return memoryOnly("could not create store file " + path + " (" + error + ")", "it could not be made: " + error);
  std::string moveError;
  std::string dest = moveAside(path, moveError);
  if (dest.empty())
    return memoryOnly("store file " + path + " could not be read (" + error + ") nor moved aside (" + moveError + ")",
                      "it could not be read (" + error + ") nor moved aside (" + moveError + ")");
  std::string freshError;
  if (s->attach(path, freshError) != SQLITE_OK)
    return memoryOnly("store file " + path + " could not be read (" + error + "); moved it to " + dest +
                          ", but a fresh store could not be made there either (" + freshError + ")",
                      "a fresh store could not be made: " + freshError);
  logStoreError("store file " + path + " could not be read (" + error + "); moved it to " + dest +
                " and started a fresh store");
  return s;
}

// On failure returns the SQLite result code, fills `error` and leaves the store detached with an
// empty cache, so a second attempt starts clean. A file that reads but takes no write is no
// failure here: it stays readable in memory with unwritable_ saying why.
int Store::attach(const std::string& path, std::string& error) {
  // Debian's SQLite reads names starting with "file:" as URIs; an absolute name never does.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string file = ec ? path : absolute.string();

  path_ = path;
  unwritable_.clear();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_stmt* load = nullptr;
  auto fail = [&](int code, std::string message) {
    error = std::move(message);
    sqlite3_finalize(load);
    closeDb();
    cache_.clear();
    return code;
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  // Another copy of the game writing at the same moment should delay a write, not fail it.
  sqlite3_busy_timeout(db_, 2000);
  // Closing the last connection deletes the write-ahead log, even beside a file that turned out
  // to be no database; until the file has proved sound, that log is kept to be moved aside with it.
  int keepLog = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

  // In WAL mode with synchronous NORMAL a commit is in the operating system's hands once the
  // write() of its log frames returns: killing the process, however abruptly, loses nothing that
  // was committed. Only a power cut or kernel crash can drop the last commits, and never corrupts
  // the file. FULL would add an fsync to every coin picked up for that case alone.
  // A store in a folder that goes with the run has no power cut to outlive: it never waits for
  // the disk (set before the switch to WAL, which would otherwise wait for it too). A killed
  // process still loses no commit.
  const char* journal = mustReachDisk(path) ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                            : "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;";
  // A file SQLite may only read (write-protected, or a newer format) still gets its values read.
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  const std::string setup = readOnly ? std::string("PRAGMA journal_mode;")
                                     : std::string(journal) +
                                           "CREATE TABLE IF NOT EXISTS kv ("
                                           "  key TEXT PRIMARY KEY NOT NULL,"
                                           "  type TEXT NOT NULL,"
                                           "  value TEXT NOT NULL);";
  rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

  // Damage anywhere in the file is found now, while moving it aside is still the simple answer,
  // rather than by some later write half-way through a game. The full check, not the quick one:
  // only it compares the key index with the rows, and a write through an index that points at
  // another key's row would be lost without a word. A store of a few hundred keys checks in no
  // time either way.
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &load, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  rc = sqlite3_step(load);
  if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db_));
  std::string verdict = columnText(load, 0);
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
  sqlite3_finalize(load);
  load = nullptr;

  std::vector<Pending> unreadable;
  rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &load, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
    std::string key = columnText(load, 0);
    std::string type = columnText(load, 1);
    std::string text = columnText(load, 2);
    int i = 0;
    float f = 0.0f;
    if (type == "string") {
      cache_[key] = std::move(text);
    } else if (type == "int" && parseWhole(text, i)) {
      cache_[key] = i;
    } else if (type == "float" && parseWhole(text, f)) {
      cache_[key] = f;
    } else {
      unreadable.push_back({std::move(key), std::move(type), std::move(text)});
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db_));
  sqlite3_finalize(load);
  load = nullptr;

  std::string why;
  if (readOnly || !proveWritable(unreadable, why)) {
    unwritable_ = readOnly ? (::access(file.c_str(), W_OK) != 0 ? "the file is read-only"
                                                                : "SQLite may only read this file's format")
                           : why;
    for (const auto& row : unreadable)
      logStoreError("store file " + path + ": ignoring key " + row.key + " with unreadable " + row.type + " value '" +
                    row.text + "'");
    // Its values stay readable in memory; nothing more is asked of the file.
    keepLog = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    closeDb();
    return SQLITE_OK;
  }
  for (const auto& row : unreadable)
    logStoreError("store file " + path + ": key " + row.key + " held an unreadable " + row.type + " value '" +
                  row.text + "'; set it aside in table " + kSetAsideTable + " of that file");

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO kv_set_aside (key, type, value, set_aside_at) "
                          "VALUES (?1, ?2, ?3, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                          -1, SQLITE_PREPARE_PERSISTENT, &aside_, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  keepLog = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  return SQLITE_OK;
}

// A file can read well and still refuse every write (its mode, its folder, a full disk); a run
// that found out only at its first coin would have played on from memory. So the open commits
// one write: the side table made if missing, the unreadable rows moved into it, and the header's
// user version written back as it was.
bool Store::proveWritable(const std::vector<Pending>& unreadable, std::string& error) {
  auto failed = [&] {
    error = std::string("it cannot be written: ") + sqlite3_errmsg(db_);
    exec(db_, "ROLLBACK");
    return false;
  };
  if (!exec(db_, "BEGIN IMMEDIATE")) return failed();
  if (!exec(db_,
            "CREATE TABLE IF NOT EXISTS kv_set_aside ("
            "  key TEXT NOT NULL,"
            "  type TEXT NOT NULL,"
            "  value TEXT NOT NULL,"
            "  set_aside_at TEXT NOT NULL)"))
    return failed();
  if (!unreadable.empty()) {
    sqlite3_stmt* move = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO kv_set_aside (key, type, value, set_aside_at) "
                           "SELECT key, type, value, strftime('%Y-%m-%dT%H:%M:%fZ', 'now') FROM kv WHERE key = ?1;"
                           "",
                           -1, &move, nullptr) != SQLITE_OK)
      return failed();
    sqlite3_stmt* drop = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &drop, nullptr) != SQLITE_OK) {
      sqlite3_finalize(move);
      return failed();
    }
    bool ok = true;
    for (const auto& row : unreadable) {
      for (sqlite3_stmt* st : {move, drop}) {
        sqlite3_bind_text(st, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
      }
    }
    sqlite3_finalize(move);
    sqlite3_finalize(drop);
    if (!ok) return failed();
  }
  int version = 0;
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) != SQLITE_OK) return failed();
  if (sqlite3_step(read) == SQLITE_ROW) version = sqlite3_column_int(read, 0);
  sqlite3_finalize(read);
  if (!exec(db_, ("PRAGMA user_version = " + std::to_string(version)).c_str())) return failed();
  if (!exec(db_, "COMMIT")) return failed();
  return true;
}

void Store::closeDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_finalize(aside_);
  aside_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

Store::~Store() {
  // A batch still open here would lose its writes; commit what there is.
  if (batchDepth_ > 0) {
    batchDepth_ = 1;
    endBatch();
  }
  closeDb();
}

const std::string& Store::path() const { return path_; }

Store::Batch::Batch(Store& s) : store_(s) { store_.beginBatch(); }
Store::Batch::Batch() : Batch(store()) {}
Store::Batch::~Batch() { store_.endBatch(); }

void Store::beginBatch() { ++batchDepth_; }

void Store::failBatch(const std::string& why) {
  if (!batchFailed_) batchError_ = why;  // the first reason is the one the error line gives
  batchFailed_ = true;
}

void Store::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  CommitHooks& h = hooks();
  if (inTransaction_ && !batchFailed_) {
    const std::string n = std::to_string(h.commits + 1);
    if (h.traceFd >= 0) {
      std::string lines;
      for (const auto& w : batch_)
        lines += n + "\t" + traceField(w.key) + "\t" + w.type + "\t" + traceField(w.text) + "\n";
      traceLines(lines);
    }
    if (h.killBefore == h.commits + 1) {
      traceLine(n + "\tcommitted");
      ::raise(SIGKILL);
    }
    if (!exec(db_, "COMMIT")) failBatch(sqlite3_errmsg(db_));
  }
  if (inTransaction_ && batchFailed_) exec(db_, "ROLLBACK");
  inTransaction_ = false;
  if (batchFailed_) {
    std::string keys;
    for (const auto& w : batch_) keys += (keys.empty() ? "" : ", ") + w.key;
    failedWrites_ += static_cast<int>(batch_.size());
    if (!batch_.empty())
      logStoreError(std::string("could not save ") + (batch_.size() == 1 ? "key " : "keys ") + keys +
                    " to store file " + path_ + " (" + batchError_ + "); kept in memory for this run only");
  } else if (!batch_.empty()) {
    ++h.commits;
    if (db_ && mustReachDisk(path_)) fileChanged(path_);
    traceLine(std::to_string(h.commits) + "\tcommitted");
    if (h.killAfter == h.commits) ::raise(SIGKILL);
  }
  batch_.clear();
  batchFailed_ = false;
}

// Copies the row about to be replaced by a value of another type into the side table, in the
// open transaction.
bool Store::setAside(const std::string& key, const std::string& type, const std::string& text) {
  sqlite3_bind_text(aside_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(aside_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
  sqlite3_bind_text(aside_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(aside_) == SQLITE_DONE;
  if (!ok) failBatch(sqlite3_errmsg(db_));
  sqlite3_reset(aside_);
  sqlite3_clear_bindings(aside_);
  return ok;
}

void Store::write(const std::string& key, Value value) {
  const std::string text = toText(value);
  const char* type = typeName(value);
  std::optional<Value> replaced;
  if (auto it = cache_.find(key); it != cache_.end() && it->second.index() != value.index()) replaced = it->second;
  // The run sees the value even when saving it fails: losing it now as well would only add to the
  // damage.
  cache_[key] = std::move(value);
  if (!db_) {
    if (unwritable_.empty()) return;  // in memory by choice
    if (failedWrites_++ == 0)
      logStoreError("could not save key " + key + " to store file " + path_ + " (" + unwritable_ +
                    "); this and later writes are kept in memory for this run only");
    return;
  }
  Batch one(*this);
  if (!inTransaction_ && !batchFailed_) {
    if (exec(db_, "BEGIN IMMEDIATE"))
      inTransaction_ = true;
    else
      failBatch(sqlite3_errmsg(db_));
  }
  batch_.push_back({key, type, text});
  if (batchFailed_) return;
  if (replaced) {
    const std::string oldText = toText(*replaced);
    if (!setAside(key, typeName(*replaced), oldText)) return;
    logStoreError("store file " + path_ + ": key " + key + " held " + typeName(*replaced) + " value '" + oldText +
                  "', replaced by " + type + " value '" + text + "'; set the old one aside in table " + kSetAsideTable +
                  " of that file");
  }
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  if (sqlite3_step(upsert_) != SQLITE_DONE) failBatch(sqlite3_errmsg(db_));
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
}

int Store::getInt(const std::string& key, int def) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Store::getFloat(const std::string& key, float def) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Store::getString(const std::string& key, const std::string& def) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void Store::setInt(const std::string& key, int value) { write(key, value); }
void Store::setFloat(const std::string& key, float value) { write(key, value); }
void Store::setString(const std::string& key, const std::string& value) { write(key, value); }

bool Store::has(const std::string& key) { return cache_.count(key) != 0; }

std::vector<Store::Entry> Store::all() {
  std::vector<Entry> entries;
  entries.reserve(cache_.size());
  for (const auto& [key, value] : cache_) entries.push_back({key, typeName(value), toText(value)});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

Store& store() {
  auto& current = currentStore();
  if (!current) current = Store::inMemory();
  return *current;
}

void installStore(std::unique_ptr<Store> s) { currentStore() = std::move(s); }

}  // namespace eng
