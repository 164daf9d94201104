// Runs inside orvo.js before the game's main(): fills the data folder from
// the browser's IndexedDB (the game must read its saved progress, not an
// empty folder) and gives the game a way to write it back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  Module['orvoStorageLoaded'] = false;
  addRunDependency('orvo-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      // Private modes and full disks refuse IndexedDB: the game still runs,
      // with progress for this visit only (main says so in the log).
      console.warn('Orvo: the saved progress could not be read from IndexedDB: ' + error);
    } else {
      Module['orvoStorageLoaded'] = true;
    }
    removeRunDependency('orvo-storage');
  });

  // One sync at a time; a request during a sync runs once it ends.
  var syncing = false;
  var again = false;
  Module['orvoSyncStorage'] = function () {
    if (!Module['orvoStorageLoaded']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('Orvo: saving progress to IndexedDB failed: ' + error);
      if (Module['onStorageSynced']) Module['onStorageSynced'](!error);
      if (again) { again = false; Module['orvoSyncStorage'](); }
    });
  };
});
