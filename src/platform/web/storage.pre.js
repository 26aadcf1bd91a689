// Before the program starts: the files kept in IndexedDB (storage.cpp) are put back into the
// page's file system, so the data folder holds what it held when the page was last left.
Module.wpKept = {db : null, pending : 0, done : 0, failed : 0, problem : ""};
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  addRunDependency("waterpark-storage");
  const kept = Module.wpKept;
  const ready = function() { removeRunDependency("waterpark-storage"); };
  let request;
  try {
    request = indexedDB.open("waterpark", 1);
  } catch (e) {
    kept.problem = "IndexedDB cannot be opened (" + e + ")";
    ready();
    return;
  }
  request.onupgradeneeded = function() { request.result.createObjectStore("files"); };
  request.onerror = function() {
    kept.problem = "IndexedDB cannot be opened (" + request.error + ")";
    ready();
  };
  request.onsuccess = function() {
    const db = request.result;
    const tx = db.transaction("files", "readonly");
    const files = tx.objectStore("files");
    const names = files.getAllKeys();
    const contents = files.getAll();
    tx.oncomplete = function() {
      for (let i = 0; i < names.result.length; i++) {
        const path = String(names.result[i]);
        const dir = path.substring(0, path.lastIndexOf("/"));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(path, contents.result[i]);
      }
      kept.db = db;
      ready();
    };
    tx.onerror = function() {
      kept.problem = "IndexedDB cannot be read (" + tx.error + ")";
      ready();
    };
  };
});
