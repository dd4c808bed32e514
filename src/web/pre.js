// Runs before the game: the player folder is the browser's durable store (IndexedDB), read in
// before main starts and written back each time the preference store writes its file, and at
// the end of a frame that changed another of its files (the analytics stand-in's events).
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = (Module.preRun || []).concat([function () {
  var folder = '/player';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var kFirstRetryMs = 100, kLongestRetryMs = 2000;
  // dirty: a change not yet in a write-back; syncing: one under way (what changes during it goes
  // in the next); retrying: one failed, and the next waits its turn.
  var store = { dirty: false, syncing: false, retrying: false, failed: null, retryMs: kFirstRetryMs, stamp: 0 };
  var touches = function (path) { return typeof path === 'string' && path.indexOf(folder + '/') === 0; };
  var mark = function (path) { if (touches(path)) store.dirty = true; };
  // Every call that changes a file or a folder goes through these.
  var watch = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      mark(pathOf.apply(null, arguments));
      return original.apply(FS, arguments);
    };
  };
  var streamPath = function (stream) { return stream && stream.path; };
  var firstPath = function (path) { return path; };
  watch('write', streamPath);
  watch('ftruncate', function (fd) { return streamPath(FS.getStream(fd)); });
  ['truncate', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) { watch(name, firstPath); });
  watch('rename', function (from, to) { mark(from); return to; });
  watch('symlink', function (target, path) { return path; });
  store.sync = function () {
    if (!store.dirty || store.syncing || store.retrying) return;
    store.dirty = false;
    store.syncing = true;
    FS.syncfs(false, function (error) {
      store.syncing = false;
      if (error) {
        if (!store.failed) console.error('quellbrook: the player folder could not be saved yet (' + error + '); trying again');
        store.failed = String(error);
        store.dirty = true;
        store.retrying = true;
        setTimeout(function () { store.retrying = false; store.sync(); }, store.retryMs);
        store.retryMs = Math.min(store.retryMs * 2, kLongestRetryMs);
        return;
      }
      store.failed = null;
      store.retryMs = kFirstRetryMs;
      store.sync();
    });
  };
  // The store's commit is whole by the time it says so (it writes in this thread), so the
  // write-back copies a consistent folder. The write-back only copies files whose time differs
  // from the stored one's, and two commits may fall in one millisecond: each write gets a time
  // later than any the folder held.
  store.written = function (path) {
    try {
      var stamp = Math.max(Date.now(), store.stamp + 1);
      FS.utime(path, stamp, stamp);
      store.stamp = stamp;
    } catch (e) {
      // a store kept in memory has no file
    }
    store.dirty = true;
    store.sync();
  };
  Module.qbPlayerStore = store;
  addRunDependency('player-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('quellbrook: the player folder could not be read: ' + error);
    FS.readdir(folder).forEach(function (name) {
      if (name !== '.' && name !== '..') store.stamp = Math.max(store.stamp, FS.stat(folder + '/' + name).mtime.getTime());
    });
    // A write-back counts once the browser has it on its disk, not only in its memory.
    var db = IDBFS.dbs[folder];
    if (db) {
      var transaction = db.transaction.bind(db);
      db.transaction = function (stores, mode) {
        return mode === 'readwrite' ? transaction(stores, mode, { durability: 'strict' }) : transaction(stores, mode);
      };
    }
    removeRunDependency('player-folder');
  });
}]);
