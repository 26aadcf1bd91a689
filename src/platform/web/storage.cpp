// The data folder in the browser. The page's files live in memory (emscripten's file system),
// which a reload forgets; so every lasting file, once it has its new contents whole (a store's
// commit done, a file replaced), is copied to IndexedDB in one transaction of its own, and the
// page copies them all back before the program starts (storage.pre.js). A commit is thus handed
// to the browser before the call that made it returns; IndexedDB finishes it in the browser's
// own process even when the page is reloaded or closed right after.
#include "platform/web/page.h"

#include <emscripten.h>

#include "engine/files.h"
#include "engine/log.h"

EM_JS(int, wp_keep_file, (const char* name, int removed), {
  const path = UTF8ToString(name);
  const kept = Module.wpKept;
  if (!kept || !kept.db) return 0;
  let bytes = null;
  if (!removed) {
    try {
      bytes = FS.readFile(path);  // a copy, so later writes in memory do not change what is kept
    } catch (e) {
      removed = 1;  // gone again before it could be kept
    }
  }
  const tx = kept.db.transaction("files", "readwrite", {durability : "strict"});
  const files = tx.objectStore("files");
  if (removed)
    files.delete(path);
  else
    files.put(bytes, path);
  kept.pending++;
  tx.oncomplete = function() {
    kept.pending--;
    kept.done++;
  };
  tx.onerror = tx.onabort = function() {
    kept.pending--;
    kept.failed++;
    console.error("waterpark: " + path + " could not be kept in the browser's storage: " + (tx.error || "aborted"));
  };
  if (tx.commit) tx.commit();
  return 1;
});

EM_JS(int, wp_storage_open, (), { return Module.wpKept && Module.wpKept.db ? 1 : 0; });
EM_JS(char*, wp_storage_problem, (), {
  const why = (Module.wpKept && Module.wpKept.problem) || "IndexedDB is not available";
  const n = lengthBytesUTF8(why) + 1;
  const p = _malloc(n);
  stringToUTF8(why, p, n);
  return p;
});

namespace platform::web {

bool keepFilesInBrowser() {
  if (!wp_storage_open()) {
    char* why = wp_storage_problem();
    eng::log::platformError(std::string("storage: ") + why +
                            "; progress is kept only while the page stays open");
    free(why);
    return false;
  }
  eng::setFileKeeper([](const std::string& path, bool removed) { wp_keep_file(path.c_str(), removed ? 1 : 0); });
  return true;
}

}  // namespace platform::web
