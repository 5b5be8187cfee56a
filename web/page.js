// The page around the game: the module's settings and files, the loading sign, sound on the
// first tap, the phone's Back button, and the offline copy. Everything the game itself does runs
// in the WebAssembly module; this only connects it to the browser.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  // Flags for the game, e.g. ?args=--seed%203%20--events%20/dev/stdout (tests use this).
  var args = (new URLSearchParams(location.search).get('args') || '').split(' ').filter(Boolean);
  var ended = false;

  // The module's files are named by a hash of their content (mathdrift.3f2a9c41d07b.wasm), and
  // only the page's preloads know those names. The module asks for the files by their plain
  // names and is handed the very URLs the preloads fetched, so that it takes those downloads over.
  var located = {};
  document.querySelectorAll('link[rel="preload"]').forEach(function (link) {
    located[link.getAttribute('href').replace(/\.[0-9a-f]{12}(\.\w+)$/, '$1')] = link.href;
  });

  // Making the WebGL context takes a long moment the first time in a browser session (software
  // GL above all); made now, it overlaps the module's download, and the game's own request later
  // gets this same context, whatever it asks for. SDL2's renderer draws with no depth buffer, so
  // none is made: the buffers are made again at every size the canvas takes.
  var contextStarted = performance.now();
  canvas.getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false });
  console.log('mathdrift: WebGL context made in ' +
              Math.round(performance.now() - contextStarted) + ' ms');
  var leavingByBack = false;
  var backArmed = false;

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  // Browsers start sound only after a user gesture. A mouse button or a key counts as one as it
  // goes down, a finger only as it lifts; a pointerdown lets a mouse start the sound with the
  // press, and an event that is no gesture is let pass, since a resume it asked for would only
  // be refused with a warning. The game's mixer is open from the start; this lets it be heard.
  function isGesture() {
    return !navigator.userActivation || navigator.userActivation.isActive;
  }
  function onGesture() {
    if (!isGesture()) return;
    var context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
    armBack();
  }
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });

  // A hidden page gets no frames, so the game hears of it only when it comes back; the sound
  // stops at once here, and the game pauses itself when it sees the page was hidden.
  var suspendedWhileHidden = false;
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden && context.state === 'running') {
      suspendedWhileHidden = true;
      context.suspend();
    } else if (!document.hidden && suspendedWhileHidden) {
      suspendedWhileHidden = false;
      context.resume();
    }
  });

  // The phone's Back reaches the game as the browser's Back key; Escape is the keyboard's. Browsers skip
  // history entries made without a gesture, so the entry that catches Back is made on the
  // first tap.
  function armBack() {
    if (backArmed || ended) return;
    backArmed = true;
    history.pushState({ mathdrift: true }, '');
  }
  function sendKey(type) {
    window.dispatchEvent(new KeyboardEvent(type, {
      key: 'BrowserBack', code: 'BrowserBack', keyCode: 166, which: 166, bubbles: true
    }));
  }
  window.addEventListener('popstate', function () {
    if (!backArmed || ended) return;
    backArmed = false;
    leavingByBack = true;
    sendKey('keydown');
    sendKey('keyup');
    // If the game did not end on that Back, the next Back goes to it again.
    setTimeout(function () {
      leavingByBack = false;
      if (!ended) armBack();
    }, 250);
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('mathdrift: no offline copy: ' + error);
      });
    });
  }
  // The best score lives in the browser's storage; ask that it is not cleared under pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();

  return {
    canvas: canvas,
    arguments: args,
    // The page stays open when the game ends, and so must the module: the saves that follow the
    // last frame read and write the store through the files the game holds open, which an
    // exiting module would close under them.
    noExitRuntime: true,
    locateFile: function (path, prefix) {
      return located[path] || prefix + path;
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      console.log('mathdrift: module ready at ' + Math.round(performance.now()) + ' ms');
    },
    onFirstFrame: function () {
      loading.classList.add('done');
      console.log('mathdrift: first frame at ' + Math.round(performance.now()) + ' ms');
    },
    onGameEnd: function () {
      ended = true;
      // Back on the main menu leaves the game, as on a phone; where there is nothing to go
      // back to (an installed app's first page), the card below stays.
      if (leavingByBack) history.back();
      loadingText.textContent = 'Mathdrift has closed. Tap to play again.';
      loading.querySelector('.spinner').style.display = 'none';
      loading.classList.remove('done');
      loading.addEventListener('click', function () { location.reload(); });
    },
    onAbort: function (what) {
      loadingText.textContent = 'Mathdrift could not start: ' + what;
      loading.classList.remove('done');
    }
  };
})();
