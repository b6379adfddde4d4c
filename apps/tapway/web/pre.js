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
  } catch (e) {
    console.warn('Tapway: the imported save file could not be put in place (' + e + ')');
  }
}

// Copies the save folder to IndexedDB. A request while a copy runs makes one more copy after it;
// `done` (optional) runs once the copy holding this request's files has finished.
(function () {
  var running = false, waiting = [], queued = false;
  function start() {
    running = true;
    var callbacks = waiting;
    waiting = [];
    queued = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('Tapway: progress not copied to lasting storage (' + error + ')');
      callbacks.forEach(function (done) { done(error); });
      if (queued) start();
    });
  }
  Module['tapwayPersist'] = function (done) {
    if (done) waiting.push(done);
    queued = true;
    if (!running) start();
  };
})();
