#include "engine/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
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
    case SQLITE_ERROR:
      return true;
    default:
      return false;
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
  std::to_chars_result r = std::holds_alternative<int>(v)
                               ? std::to_chars(buf, buf + sizeof buf, std::get<int>(v))
                               : std::to_chars(buf, buf + sizeof buf, std::get<float>(v));
  return std::string(buf, r.ptr);
}

const char* typeName(const std::variant<int, float, std::string>& v) {
  static constexpr const char* names[] = {"int", "float", "string"};
  return names[v.index()];
}

template <typename T>
bool parseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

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
    return s;
  }
  std::string error;
  int rc = s->attach(path, error);
  if (rc == SQLITE_OK) return s;

  if (!fileIsUnusable(rc)) {
    logStoreError("could not open store file " + path + " (" + error +
                  "); keeping values in memory only for this run");
    return s;
  }
  if (!exists(path)) {
    logStoreError("could not create store file " + path + " (" + error +
                  "); keeping values in memory only for this run");
    return s;
  }
  std::string moveError;
  std::string dest = moveAside(path, moveError);
  if (dest.empty()) {
    logStoreError("store file " + path + " could not be read (" + error + ") nor moved aside (" +
                  moveError + "); keeping values in memory only for this run");
    return s;
  }
  std::string freshError;
  if (s->attach(path, freshError) != SQLITE_OK) {
    logStoreError("store file " + path + " could not be read (" + error + "); moved it to " + dest +
                  ", but a fresh store could not be made there either (" + freshError +
                  "); keeping values in memory only for this run");
    return s;
  }
  logStoreError("store file " + path + " could not be read (" + error + "); moved it to " + dest +
                " and started a fresh store");
  return s;
}

// On failure returns the SQLite result code, fills `error` and leaves the store detached with an
// empty cache, so a second attempt starts clean.
int Store::attach(const std::string& path, std::string& error) {
  // Debian's SQLite reads names starting with "file:" as URIs; an absolute name never does.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string file = ec ? path : absolute.string();

  path_ = path;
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
  const char* setup =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      "CREATE TABLE IF NOT EXISTS kv ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  type TEXT NOT NULL,"
      "  value TEXT NOT NULL);";
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

  // Damage anywhere in the file is found now, while moving it aside is still the simple answer,
  // rather than by some later write half-way through a game.
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &load, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  rc = sqlite3_step(load);
  if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db_));
  std::string verdict = columnText(load, 0);
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
  sqlite3_finalize(load);
  load = nullptr;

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
      // Left in the file untouched; the next write of the key replaces it.
      logStoreError("store file " + path + ": ignoring key " + key + " with unreadable " + type +
                    " value '" + text + "'");
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db_));
  sqlite3_finalize(load);
  load = nullptr;

  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  keepLog = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  return SQLITE_OK;
}

void Store::closeDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

Store::~Store() { closeDb(); }

const std::string& Store::path() const { return path_; }

void Store::write(const std::string& key, Value value) {
  const std::string text = toText(value);
  const char* type = typeName(value);
  // The run sees the value even when saving it fails: losing it now as well would only add to the
  // damage.
  cache_[key] = std::move(value);
  if (!db_) return;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) {
    logStoreError("could not save key " + key + " to store file " + path_ + ": " + sqlite3_errmsg(db_));
  }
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
