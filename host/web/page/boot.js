// The page's start: checks that the browser can run the game, shows the
// download of the data as a progress bar, then loads the data package and
// the program.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var progress = document.getElementById('progress');

  function fail(text) {
    status.className = 'failed';
    status.style.display = '';
    message.textContent = text;
  }

  var missing = {
    webassembly: 'Zorbel needs WebAssembly, which this browser does not offer. ' +
                 'Please open the game in a current browser.',
    webgl: 'Zorbel needs WebGL, which this browser does not offer or has switched off. ' +
           'Please turn on hardware acceleration or open the game in a current browser.'
  };

  function hasWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }
  function hasWebGL() {
    try {
      var c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl') || c.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }
  if (!hasWebAssembly()) return fail(missing.webassembly);
  if (!hasWebGL()) return fail(missing.webgl);

  // file_packager reports "Downloading data... (loaded/total)".
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && +m[2] > 0) progress.value = +m[1] / +m[2];
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    setStatus: setStatus,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onGameStarted: function () {
      status.style.display = 'none';
      window.zorbelStarted = performance.now();
      document.getElementById('canvas').focus();
    },
    onStorageWritten: function () { window.zorbelStoredCount = (window.zorbelStoredCount || 0) + 1; },
    onFatal: function (what) { fail(missing[what] || 'Zorbel could not start.'); },
    onAbort: function (what) { fail('Zorbel stopped: ' + what); }
  };

  // F11 asks the browser for full screen and back, as the desktop's F11
  // switches its window; the browser's own F11 is kept from acting twice.
  window.addEventListener('keydown', function (e) {
    if (e.code !== 'F11' || e.repeat) return;
    e.preventDefault();
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }, true);

  function load(src, then) {
    var s = document.createElement('script');
    s.src = src;
    s.onload = then;
    s.onerror = function () { fail('Zorbel could not be downloaded (' + src + '). Please reload the page.'); };
    document.body.appendChild(s);
  }
  load('data.js', function () { load('zorbel.js'); });
})();
