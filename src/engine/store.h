#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The persistent key/value store: every value written is committed to disk before the setter
// returns, and reads are served from memory.
//
// Each key holds one value of one type. Writing a key with another type replaces it. Reading a
// key as a type other than the one it holds gives the caller's default, as if it were absent:
// an int is never silently turned into a float or a string, so a typo in a reader's type shows
// up as the default instead of as a plausible-looking wrong number.
class Store {
 public:
  // Opens (creating if needed) the store file at `path`. A file that cannot be opened or read
  // (not a database, corrupt, unreadable) is moved aside to "<path>.corrupt-<N>" (never deleted,
  // N the first free number), an error line naming where it went is logged via the error sink,
  // and a fresh store is used. Should even that fail, the store keeps its values in memory only.
  static std::unique_ptr<Store> open(const std::string& path);
  // Keeps nothing on disk; path() is empty.
  static std::unique_ptr<Store> inMemory();

  int getInt(const std::string& key, int def = 0);
  float getFloat(const std::string& key, float def = 0.0f);
  std::string getString(const std::string& key, const std::string& def = "");
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  bool has(const std::string& key);

  struct Entry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text; floats in their shortest form that reads back exactly
  };
  std::vector<Entry> all();  // sorted by key

  // The file asked for at open(), even when the store fell back to memory; empty for inMemory().
  const std::string& path() const;

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

 private:
  using Value = std::variant<int, float, std::string>;

  Store() = default;
  int attach(const std::string& path, std::string& error);
  void closeDb();
  void write(const std::string& key, Value value);

  std::string path_;
  sqlite3* db_ = nullptr;              // null for an in-memory store
  sqlite3_stmt* upsert_ = nullptr;     // kept prepared: a write is one bind, one step
  std::unordered_map<std::string, Value> cache_;  // every stored row, so reads never touch SQLite
};

// Where store errors go; the engine's log sets this at start-up. Default: std::cerr with prefix
// "error: ". An empty function restores the default.
void setStoreErrorSink(std::function<void(const std::string&)> sink);
// Sends one error line to the current sink; the data-folder lookup reports through it too.
void logStoreError(const std::string& line);

// The current store used by game code. Defaults to an in-memory store when none was installed.
Store& store();
void installStore(std::unique_ptr<Store> s);  // replaces the current one

}  // namespace eng
