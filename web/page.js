// The page around the game: a loading indicator until the game's first frame, and in the first
// tap what a browser grants only inside a tap: full screen, and the motion sensor where it asks.
'use strict';
(() => {
  const page = (window.quellbrookPage = { firstFrameMs: null, tilt: null, fullScreen: null });
  const loading = document.getElementById('loading');
  const bar = document.getElementById('loading-bar');
  const text = document.getElementById('loading-text');
  const note = document.getElementById('page-note');

  const say = (message) => {
    note.textContent = message;
    note.hidden = false;
  };

  // The module reports its download as "Downloading data... (done/total)".
  page.status = (status) => {
    if (loading.classList.contains('done') || loading.classList.contains('failed')) return;
    const progress = /\((\d+)\/(\d+)\)/.exec(status || '');
    if (progress && Number(progress[2]) > 0) {
      bar.style.width = `${Math.min(100, (100 * Number(progress[1])) / Number(progress[2]))}%`;
    }
  };

  page.failed = (what) => {
    loading.classList.remove('done');
    loading.classList.add('failed');
    text.textContent = `The game could not start: ${what ?? 'unknown error'}`;
  };

  // The module calls its hook's onfirstframe once the first frame is drawn.
  const hook = (window.quellbrook = window.quellbrook || {});
  hook.onfirstframe = () => {
    if (page.firstFrameMs !== null) return;
    page.firstFrameMs = performance.now();
    loading.classList.add('done');
  };

  // Where a browser requires it, the tilt steering's sensor is asked for in the first tap; a
  // refusal is said once, and tilt then steers nothing.
  const askForTilt = () => {
    const sensor = window.DeviceOrientationEvent;
    if (!sensor || typeof sensor.requestPermission !== 'function') return;
    page.tilt = 'asked';
    let asked;
    try {
      asked = Promise.resolve(sensor.requestPermission());   // in the tap itself, not after it
    } catch {
      asked = Promise.resolve('denied');
    }
    asked
      .catch(() => 'denied')
      .then((answer) => {
        page.tilt = answer;
        if (answer !== 'granted') say('Tilt steering needs the motion sensor: allow it in the browser’s site settings.');
      });
  };

  const askForFullScreen = () => {
    const root = document.documentElement;
    if (document.fullscreenElement || typeof root.requestFullscreen !== 'function') return;
    page.fullScreen = 'asked';
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => {
        page.fullScreen = 'granted';
        // Escape goes to the game (it asks before quitting) rather than leaving full screen at
        // once; where the browser can keep it so, holding Escape still leaves.
        navigator.keyboard?.lock?.(['Escape']).catch(() => {});
        // A phone keeps to landscape where the browser can lock it; elsewhere the hint asks.
        return screen.orientation?.lock?.('landscape');
      })
      .catch(() => {
        if (page.fullScreen !== 'granted') page.fullScreen = 'denied';
      });
  };

  // The first tap, click or key (the events that let a page ask for these), once.
  const firstTap = () => {
    for (const kind of ['pointerup', 'keydown']) window.removeEventListener(kind, firstTap, true);
    askForTilt();
    askForFullScreen();
  };
  for (const kind of ['pointerup', 'keydown']) window.addEventListener(kind, firstTap, true);
})();
