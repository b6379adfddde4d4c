// Runs inside the game's module before it starts: the lasting save folder and its copies to IndexedDB.
// SDL's preference folder on the web is /libsdl/<org>/<app>/; the whole of /libsdl lives in IndexedDB.
Module['tapwaySaveFolder'] = '/libsdl/Tapway/Tapway';
Module['tapwaySavePath'] = Module['tapwaySaveFolder'] + '/GameData_001.txt';
Module['tapwayImportPath'] = Module['tapwaySavePath'] + '.import';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tapway-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Tapway: the stored progress could not be read (' + error + ')');
    Module['tapwayStored']();
    Module['tapwayReplayJournal']();
    takeImportedSave();
    removeRunDependency('tapway-saves');
  });
});

// A save file imported by the page waits beside the save until the next start; the save it replaces is
// kept as .before-import.
function takeImportedSave() {
  var staged = Module['tapwayImportPath'], save = Module['tapwaySavePath'];
  if (!FS.analyzePath(staged).exists) return;
  try {
    if (FS.analyzePath(save).exists) FS.rename(save, save + '.before-import');
    FS.rename(staged, save);
    console.log('Tapway: imported save file in place');
    Module['tapwayPersist']();
  } catch (e) {
    console.warn('Tapway: the imported save file could not be put in place (' + e + ')');
  }
}

// Copies the save folder to IndexedDB. A request while a copy runs makes one more copy after it;
// `done` (optional) runs once the copy holding this request's files has finished.
(function () {
  var running = false, waiting = [], queued = false;
  // What IndexedDB holds as far as this page knows: path -> modification time, from the last copy.
  var stored = null;
  function mount() { return FS.lookupPath('/libsdl').node.mount; }
  function localSet() {
    var set = null;
    IDBFS.getLocalSet(mount(), function (error, local) { if (!error) set = local.entries; });
    return set;
  }
  function start() {
    running = true;
    var callbacks = waiting;
    waiting = [];
    queued = false;
    var copying = localSet();
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('Tapway: progress not copied to lasting storage (' + error + ')');
      else stored = copying;
      callbacks.forEach(function (done) { done(error); });
      if (queued) start();
    });
  }
  Module['tapwayPersist'] = function (done) {
    if (done) waiting.push(done);
    queued = true;
    if (!running) start();
  };
  // The progress as it came from IndexedDB at the start.
  Module['tapwayStored'] = function () { stored = localSet(); };

  // A page being unloaded may end before IndexedDB has taken what it was given (Chromium drops the
  // transaction with the page), so what changed is also written, synchronously, to a small journal in
  // localStorage; the next start puts it back in the folder and copies it to IndexedDB.
  // Small files only (the save is a few KB): a long log is not worth a slow write as the page goes.
  var journalKey = 'tapway-unsaved-files', journalLimit = 64 * 1024;
  function writeJournal(changed, gone) {
    var files = {};
    changed.forEach(function (path) {
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        files[path] = { mode: stat.mode, time: stat.mtime.getTime() };
      } else if (FS.isFile(stat.mode) && stat.size <= journalLimit) {
        var bytes = FS.readFile(path), text = '';
        for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        files[path] = { mode: stat.mode, time: stat.mtime.getTime(), data: btoa(text) };
      }
    });
    try {
      localStorage.setItem(journalKey, JSON.stringify({ at: Date.now(), files: files, gone: gone }));
    } catch (e) {
      console.warn('Tapway: no journal of the last changes (' + e + ')');
    }
  }
  function clearJournal() {
    try { localStorage.removeItem(journalKey); } catch (e) {}
  }
  // Puts back what the last page could not see into IndexedDB; true when there was something.
  Module['tapwayReplayJournal'] = function () {
    var journal = null;
    try { journal = JSON.parse(localStorage.getItem(journalKey) || 'null'); } catch (e) {}
    if (!journal) return false;
    Object.keys(journal.files).sort().forEach(function (path) {
      var entry = journal.files[path], here = FS.analyzePath(path);
      if (here.exists && FS.stat(path).mtime.getTime() >= entry.time) return;
      try {
        if (FS.isDir(entry.mode)) {
          FS.mkdirTree(path, entry.mode);
        } else {
          var text = atob(entry.data), bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
          FS.writeFile(path, bytes);
        }
        FS.utime(path, entry.time, entry.time);
      } catch (e) {
        console.warn('Tapway: ' + path + ' not taken back from the journal (' + e + ')');
      }
    });
    journal.gone.forEach(function (path) {
      try {
        if (FS.analyzePath(path).exists && FS.isFile(FS.stat(path).mode) && FS.stat(path).mtime.getTime() <= journal.at)
          FS.unlink(path);
      } catch (e) {}
    });
    console.log('Tapway: the last changes were taken back from the journal');
    Module['tapwayPersist'](function (error) { if (!error) clearJournal(); });
    return true;
  };

  // For a page that is going away: every write is asked of IndexedDB before this returns and committed
  // at once (a page that is only hidden lives on to finish it), and journalled as above.
  Module['tapwayPersistNow'] = function () {
    var db = IDBFS.dbs['/libsdl'], local = localSet();
    if (!db || !local || !stored) {
      Module['tapwayPersist']();
      return;
    }
    var changed = Object.keys(local).filter(function (path) {
      return !stored[path] || stored[path].timestamp.getTime() !== local[path].timestamp.getTime();
    });
    var gone = Object.keys(stored).filter(function (path) { return !local[path]; });
    if (!changed.length && !gone.length) return;
    writeJournal(changed, gone);
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      // Folders before the files in them, files before the folders that held them.
      changed.sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) { if (!error) files.put(entry, path); });
      });
      gone.sort().reverse().forEach(function (path) { files.delete(path); });
      transaction.oncomplete = function () {
        stored = local;
        clearJournal();
      };
      transaction.onerror = function (e) {
        console.warn('Tapway: progress not copied to lasting storage (' + transaction.error + ')');
        e.preventDefault();
      };
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.warn('Tapway: progress not copied to lasting storage (' + e + ')');
    }
  };
})();
