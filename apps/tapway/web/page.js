'use strict';
// The page around the game: the canvas, the loading bar, the save file's export and import, full
// screen on the first touch, and the service worker that keeps the game playable offline.
(function () {
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var loadingText = document.getElementById('loading-text');

  function showProgress(fraction, text) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) loadingText.textContent = text;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    // More of the game's options may follow the address: ?args=--world%201%20--autoplay (benchmarks).
    arguments: ['--resources', '/resources'].concat(
      (new URLSearchParams(location.search).get('args') || '').split(' ').filter(Boolean)),
    // The game decodes its own sounds and pictures.
    noAudioDecoding: true,
    noImageDecoding: true,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showProgress(Number(m[1]) / Number(m[2]), 'Loading… ' + Math.round(Number(m[2]) / 1048576) + ' MB');
    },
    // Frames run, read by the benchmark.
    frames: 0,
    postMainLoop: function () { window.Module.frames += 1; },
    onRuntimeInitialized: function () {
      showProgress(1, 'Starting…');
      loading.hidden = true;
      document.getElementById('canvas').focus();
    },
    onAbort: function (what) {
      loading.hidden = false;
      loadingText.textContent = 'The game stopped: ' + what;
    },
  };

  // Full screen on the first touch, where the browser allows it (a phone's browser, not a desktop's).
  document.addEventListener('touchend', function askFullscreen() {
    document.removeEventListener('touchend', askFullscreen);
    var root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      var asked = root.requestFullscreen({ navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () {});
    }
  });

  // Export and import of the save file, the same file the desktop game keeps.
  var toggle = document.getElementById('save-tools-toggle');
  var panel = document.getElementById('save-panel');
  var message = document.getElementById('save-message');
  toggle.addEventListener('click', function () {
    panel.hidden = !panel.hidden;
    toggle.setAttribute('aria-expanded', String(!panel.hidden));
    message.textContent = '';
  });
  document.getElementById('save-export').addEventListener('click', function () {
    var FS = window.Module.FS;
    var path = window.Module.tapwaySavePath;
    if (!FS || !path || !FS.analyzePath(path).exists) {
      message.textContent = 'No progress saved yet.';
      return;
    }
    var bytes = FS.readFile(path);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = 'GameData_001.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    message.textContent = 'Saved as GameData_001.txt.';
  });
  document.getElementById('save-import').addEventListener('change', function (event) {
    var file = event.target.files && event.target.files[0];
    event.target.value = '';
    if (!file) return;
    // The game reads saves of at most 1 MB.
    if (file.size === 0 || file.size > 1048576) {
      message.textContent = 'That is not a save file (' + file.size + ' bytes).';
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var M = window.Module;
      if (!M.FS || !M.tapwayPersist) {
        message.textContent = 'The game has not started yet.';
        return;
      }
      // Only a file that reads as the game's save may take the place of the progress.
      var scratch = '/tmp/tapway-import-check.txt';
      M.FS.writeFile(scratch, new Uint8Array(buffer));
      var reason = M.ccall('tapway_check_save', 'string', ['string'], [scratch]);
      M.FS.unlink(scratch);
      if (reason) {
        message.textContent = 'That file is not a Tapway save (' + reason + '). Your progress is kept.';
        console.warn('Tapway: import refused: ' + reason);
        return;
      }
      // Put in place at the next start, before the game reads its save; the current one is kept aside.
      M.FS.writeFile(M.tapwayImportPath, new Uint8Array(buffer));
      message.textContent = 'Imported; restarting…';
      M.tapwayPersist(function () { location.reload(); });
    });
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Tapway: no offline copy (' + e + ')');
      });
    });
  }
})();
