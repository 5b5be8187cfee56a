// The game's data folder, where SDL names the per-user directory on the web, lives in the
// browser's IndexedDB. SQLite writes its store there as on any disk, every write is copied to
// IndexedDB, and the folder is read back before main() so the store opens on the last visit's
// values. Without IndexedDB (node, or storage turned off) the folder lasts for the visit only.
(function () {
  var DATA_DIR = '/libsdl';
  var saving = false;
  var saveAgain = false;

  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.warn('mathdrift: cannot save to the browser storage: ' + error);
      if (saveAgain) {
        saveAgain = false;
        save();
      }
    });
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
