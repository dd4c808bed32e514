// The browser's side of the web platform layer (src/web): sound, new tabs, sharing, the
// clipboard, the player folder's write-back and the test hook.
mergeInto(LibraryManager.library, {
  qb_web_sync_player_folder: function () {
    if (Module.qbPlayerStore) Module.qbPlayerStore.sync();
  },

  qb_web_player_file_written: function (file) {
    if (Module.qbPlayerStore) Module.qbPlayerStore.written(UTF8ToString(file));
  },

  // A new tab, cut off from this page. With noopener the browser hands back no window, so a
  // blocked tab cannot be told from an opened one.
  qb_web_open_tab: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return true;
  },

  qb_web_can_share: function () {
    return typeof navigator !== 'undefined' && typeof navigator.share === 'function';
  },

  qb_web_share: function (title, text) {
    var data = { title: UTF8ToString(title), text: UTF8ToString(text) };
    navigator.share(data).then(function () { console.log('Share: shared through the browser'); },
                               function (why) { console.log('Share: not shared (' + why + ')'); });
  },

  qb_web_copy_text: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function (why) { console.error('Copy failed: ' + why); });
    return true;
  },

  qb_web_canvas_corner: function (x, y) {
    var corner = Module.canvas.getBoundingClientRect();
    HEAPF32[x >> 2] = corner.left;
    HEAPF32[y >> 2] = corner.top;
  },

  // The screen's angle from the page's own answer: emscripten's orientation status reads the
  // orientation as a name, which browsers now give as an object, and reports no angle at all.
  qb_web_screen_angle: function () {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  },

  // Web Audio pulls the mixer's samples on the page's thread; it starts on the first touch, key
  // or click, as browsers allow.
  qb_web_open_audio: function (mixer, sampleRate) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    var context;
    try { context = new Context({ sampleRate: sampleRate }); } catch (e) { return false; }
    var frames = 2048;
    var node = context.createScriptProcessor(frames, 0, 2);
    var buffer = _malloc(frames * 2 * 4);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer;
      var count = out.length;
      _qb_web_mix(mixer, buffer, count);
      var samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + count * 2);
      var left = out.getChannelData(0), right = out.getChannelData(1);
      for (var i = 0; i < count; ++i) { left[i] = samples[2 * i]; right[i] = samples[2 * i + 1]; }
    };
    node.connect(context.destination);
    var wake = function () { if (context.state !== 'running') context.resume(); };
    ['pointerdown', 'touchend', 'keydown', 'click'].forEach(function (name) {
      window.addEventListener(name, wake, { capture: true, passive: true });
    });
    Module.qbAudio = context;
    return true;
  },

  qb_web_query_has: function (key) {
    return new URLSearchParams(location.search).has(UTF8ToString(key));
  },

  qb_web_query_text: function (key) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },

  // The page's hook for tests (docs/web.md): what a player would see now.
  qb_web_started: function (game) {
    var hook = window.quellbrook = window.quellbrook || {};
    // Changes not yet durable: the store's own (one that failed, or a file it cannot write yet),
    // and the folder's write-back, which each write the store commits starts.
    var unsaved = function () {
      var store = Module.qbPlayerStore;
      var folder = !store || store.dirty || store.syncing ? 1 : 0;
      return folder + (_qb_web_store_settled(game) !== 0 ? 0 : 1);
    };
    hook.state = function () {
      var state = JSON.parse(UTF8ToString(_qb_web_state(game)));
      state.unsaved = unsaved();
      return state;
    };
    hook.frames = function (count) {
      if (!_qb_web_frames(game, count)) throw new Error('frames(n) runs only on a page opened with ?paced, while the game runs');
      return hook.state();
    };
    hook.frameWork = function () { return JSON.parse(UTF8ToString(_qb_web_frame_work(game))); };
    hook.figures = function () { return UTF8ToString(_qb_web_figures(game)).split('\n').filter(Boolean); };
    hook.saved = function () { return unsaved() === 0; };
    if (hook.onstart) hook.onstart();
  },

  qb_web_first_frame: function (milliseconds) {
    var hook = window.quellbrook = window.quellbrook || {};
    hook.firstFrameMs = milliseconds;
    if (hook.onfirstframe) hook.onfirstframe(milliseconds);
  },

  qb_web_quit: function () {
    var hook = window.quellbrook = window.quellbrook || {};
    hook.quit = true;
    if (hook.onquit) hook.onquit();
  },
});
