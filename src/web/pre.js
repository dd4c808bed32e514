// Runs before the game: the player's folder is the browser's durable store (IndexedDB), read in
// before main starts and written back after each change the game makes to it.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = (Module.preRun || []).concat([function () {
  var folder = '/player';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var store = { dirty: false, syncing: false, failed: null };
  var touches = function (path) { return typeof path === 'string' && path.indexOf(folder + '/') === 0; };
  var mark = function (path) { if (touches(path)) store.dirty = true; };
  // Every call that changes a file or a folder goes through these (the game's threads' too,
  // which run them here).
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
  watch('ftruncate', function (fd) { var stream = FS.getStream(fd); return streamPath(stream); });
  ['truncate', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) { watch(name, firstPath); });
  watch('rename', function (from, to) { mark(from); return to; });
  watch('symlink', function (target, path) { return path; });
  // One write-back at a time, and only while the game's store is between writes (the game says
  // so through store.busy), so that it copies whole files; changes made while one runs go in the
  // next, and one that fails (a file went while it was read) is tried again.
  store.busy = function () { return false; };
  store.sync = function () {
    if (!store.dirty || store.syncing || store.busy()) return;
    store.dirty = false;
    store.syncing = true;
    FS.syncfs(false, function (error) {
      store.syncing = false;
      if (error && !store.failed) console.error('quellbrook: the player folder could not be saved yet (' + error + '); trying again');
      store.failed = error ? String(error) : null;
      if (error) store.dirty = true;
      store.sync();
    });
  };
  Module.qbPlayerStore = store;
  // The store's thread may finish a write between frames, or once the page has stopped drawing
  // (hidden): it is written back then too.
  setInterval(store.sync, 200);
  document.addEventListener('visibilitychange', store.sync);
  window.addEventListener('pagehide', store.sync);
  addRunDependency('player-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('quellbrook: the player folder could not be read: ' + error);
    removeRunDependency('player-folder');
  });
}]);
