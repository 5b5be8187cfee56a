// The game's data folder, where SDL names the per-user directory on the web, lives in the
// browser's IndexedDB. SQLite writes its store there as on any disk, every write is copied to
// IndexedDB, and the folder is read back before main() so the store opens on the last visit's
// values. Without IndexedDB (node, or storage turned off) the folder lasts for the visit only.
//
// Every tab of the game on this origin holds a copy of the store and saves it whole, so a tab
// that opened before another's best score would save over it. Before each save the page hands
// the game the saved file (Module.mergeBeforeSaving says where it goes), the game raises its
// best score to the saved one, and only then is its copy written; other tabs do the same in
// turn, under one lock, so none saves between another's read and write.
(function () {
  var DATA_DIR = '/libsdl';
  var LOCK = 'mathdrift-store';
  var saving = false;
  var saveAgain = false;

  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    inTurn(function (done) {
      mergeSavedBest(function () {
        FS.syncfs(false, function (error) {
          done();
          saving = false;
          if (error) console.warn('mathdrift: cannot save to the browser storage: ' + error);
          if (saveAgain) {
            saveAgain = false;
            save();
          }
        });
      });
    });
  }

  // Runs `work` while no other tab of the game saves; without Web Locks, at once.
  function inTurn(work) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') {
      work(function () {});
      return;
    }
    navigator.locks.request(LOCK, function () {
      return new Promise(function (resolve) {
        work(resolve);
      });
    }).catch(function (error) {
      console.warn('mathdrift: saving without the store lock: ' + error);
    });
  }

  // The store as the browser keeps it now, the log beside it included, copied where the game
  // reads it; then the game takes the larger best score. A missing or unreadable copy is no
  // reason not to save.
  function mergeSavedBest(then) {
    var merge = Module['mergeBeforeSaving'];
    if (!merge || typeof Module['_mathdrift_merge_saved_best'] !== 'function') return then();
    IDBFS.getDB(DATA_DIR, function (error, db) {
      if (error) return then();
      var files;
      try {
        files = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
      } catch (e) {
        return then();
      }
      var names = ['', '-wal'];
      var saved = {};
      var left = names.length;
      names.forEach(function (suffix) {
        var request = files.get(merge.store + suffix);
        request.onsuccess = function () {
          saved[suffix] = request.result;
          if (--left === 0) takeLarger(saved);
        };
        request.onerror = function (event) {
          event.preventDefault();
          if (--left === 0) takeLarger(saved);
        };
      });
    });

    function takeLarger(saved) {
      var copies = [merge.copy, merge.copy + '-wal', merge.copy + '-shm'];
      if (saved[''] && saved[''].contents) {
        FS.writeFile(copies[0], saved[''].contents);
        if (saved['-wal'] && saved['-wal'].contents) FS.writeFile(copies[1], saved['-wal'].contents);
        Module['_mathdrift_merge_saved_best']();
      }
      copies.forEach(function (path) {
        try {
          FS.unlink(path);
        } catch (e) {
          // It was never made.
        }
      });
      then();
    }
  }

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    if (typeof indexedDB === 'undefined') return;
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('browser-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('mathdrift: cannot read the browser storage: ' + error);
      Module['saveBrowserStorage'] = save;
      removeRunDependency('browser-storage');
    });
  });
})();
