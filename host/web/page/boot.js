// The page's start: checks that the browser can run the game, downloads the
// data the canvas needs (showing a progress bar) and the program, and fetches
// another art scale's data when the canvas comes to need it. A service
// worker (sw.js) keeps what was downloaded, so that the next visit starts
// from the browser's own copy, with or without a network.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var progress = document.getElementById('progress');

  // The page speaks the game's language: the one the player chose in the
  // game (kept with its settings), else the browser's first one that the
  // game knows. Its few texts come translated in messages.js, made from
  // the same translation files as the game's.
  var translations = window.zorbelPageMessages || {};
  function chosenLanguage() {
    try {
      var kept = /(?:^|\n)language=([A-Za-z_]+)/.exec(localStorage.getItem('zorbel:.gorvansettings') || '');
      if (kept) return kept[1];
    } catch (e) { /* storage may be refused */ }
    return '';
  }
  function pageLanguage() {
    var wanted = [chosenLanguage()].concat(navigator.languages || [navigator.language || '']);
    for (var i = 0; i < wanted.length; ++i) {
      var name = String(wanted[i] || '').replace('-', '_');
      if (!name) continue;
      if (name === 'en' || name.indexOf('en_') === 0) return 'en';
      if (translations[name]) return name;
      var language = name.split('_')[0];
      if (translations[language]) return language;
    }
    return 'en';
  }
  var language = pageLanguage();
  document.documentElement.lang = language.replace('_', '-');
  function _(text) {
    var table = translations[language];
    return (table && table[text]) || text;
  }
  message.textContent = _('Loading Zorbel…');

  function fail(text) {
    status.className = 'failed';
    status.style.display = '';
    message.textContent = text;
  }

  var missing = {
    webassembly: _('Zorbel needs WebAssembly, which this browser does not offer. ' +
                   'Please open the game in a current browser.'),
    webgl: _('Zorbel needs WebGL, which this browser does not offer or has switched off. ' +
             'Please turn on hardware acceleration or open the game in a current browser.')
  };

  function hasWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }
  // A browser that has no WebGL at all. One that has it switched off, or
  // cannot make a context, is told so by the program, which asks for its
  // context as it starts: a throwaway context made here to find out would
  // hold up every start (a quarter of a second and more with a software
  // renderer).
  function hasWebGL() {
    return typeof window.WebGLRenderingContext === 'function';
  }
  if (!hasWebAssembly()) return fail(missing.webassembly);
  if (!hasWebGL()) return fail(missing.webgl);

  // file_packager reports "Downloading data... (loaded/total)".
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && +m[2] > 0) progress.value = +m[1] / +m[2];
  }

  // The game draws its art at scale 1 while neither side of its canvas
  // exceeds 630 device pixels, at scale 2 up to 1230 and at scale 4 beyond
  // (game/assets.cpp). The package "common" holds what every scale needs;
  // each scale has three of its own (scripts/web-packages.py): "<scale>",
  // what the first frame draws; "loading-<scale>", what the game's loader
  // reads behind the loading screen, fetched once the game has started (the
  // loader waits for it: zorbelArtArriving); and "later-<scale>", what a
  // screen reads when it first draws it, fetched after that.
  function artScaleFor(width, height) {
    return width > 1230 || height > 1230 ? 4 : (width > 630 || height > 630 ? 2 : 1);
  }
  var canvas = document.getElementById('canvas');
  var packages = {};  // package name -> 'loading' or 'ready'
  var started = false;
  // Frames shown since the loader's art came, and how many make the start
  // over (keepOffline).
  var framesWithArt = 0;
  var kStartFrames = 120;

  function notDownloaded(name) {
    fail(_('Zorbel could not be downloaded (%s). Please reload the page.').replace('%s', name));
  }
  function load(src, then) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;  // scripts run in the order they were added
    s.onload = then || null;
    s.onerror = function () { notDownloaded(src); };
    document.body.appendChild(s);
  }
  // A package's loader script throws from its request's callbacks when the
  // data does not come ("NetworkError for: data-2.data", "Not Found : <its
  // address>"). The game cannot go on without the data its first frame or its
  // loader reads: the page says so rather than turning the loading screen
  // for ever. (Without the others it plays on.)
  window.addEventListener('error', function (e) {
    var m = /data-(common|[124]|loading-[124])\.data/.exec(String(e.message || ''));
    if (m) notDownloaded(m[0]);
  });
  // A package's script asks for its data when it runs. The loader's package
  // is waited for while the main thread is busy drawing the first frames, and
  // each turn it waits for there comes late (the script's run, then its
  // data's arrival): so its script and its data are fetched side by side,
  // and the script runs as the last of them arrives, taking the data from
  // getPreloadedPackage. Until then the package is 'fetching': another
  // package's files coming in must not count it as ready.
  var fetchedData = {};  // data file -> its bytes, fetched before its script
  function fetchPackage(name) {
    if (packages[name]) return;
    var base = 'data-' + name;
    if (!/^loading-/.test(name)) {
      packages[name] = 'loading';
      load(base + '.js');
      return;
    }
    packages[name] = 'fetching';
    var got = function (response) {
      if (!response.ok) throw new Error(response.status);
      return response;
    };
    Promise.all([
      fetch(base + '.js').then(got).then(function (r) { return r.text(); }),
      fetch(base + '.data').then(got).then(function (r) { return r.arrayBuffer(); })
    ]).then(function (both) {
      fetchedData[base + '.data'] = both[1];
      packages[name] = 'loading';
      // An inline script runs as it is added: the package's files are in
      // place when this returns.
      var s = document.createElement('script');
      s.text = both[0];
      document.body.appendChild(s);
    }, function () {
      // As a script of its own it asks for its data again, and says so when
      // the data does not come.
      packages[name] = 'loading';
      load(base + '.js');
    });
  }
  // Once the game runs: each scale it has started with gets the rest of its
  // art, the loader's alone first (a package counts as in once nothing else
  // is on its way: monitorRunDependencies); then the art read when first
  // drawn, and the translations for the language page.
  function fetchAfterStart() {
    if (!started) return;
    ['1', '2', '4'].forEach(function (name) {
      if (packages[name] !== 'ready') return;
      fetchPackage('loading-' + name);
      if (packages['loading-' + name] !== 'ready') return;
      fetchPackage('later-' + name);
      fetchTranslations(true);
    });
  }

  window.Module = {
    canvas: canvas,
    getPreloadedPackage: function (file) {
      var bytes = fetchedData[file] || null;
      delete fetchedData[file];
      return bytes;
    },
    setStatus: setStatus,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // A package's files are in place once nothing the program waits for is
    // left (file_packager counts each file as something to wait for).
    monitorRunDependencies: function (left) {
      if (left !== 0) return;
      for (var name in packages) if (packages[name] === 'loading') packages[name] = 'ready';
      fetchAfterStart();
    },
    // Asked by the program before its canvas takes a new size: 1 when the
    // art of that size is here (all but what is read when first drawn);
    // otherwise its packages start downloading and the canvas keeps its
    // size until they are in.
    zorbelArtReady: function (width, height) {
      var name = String(artScaleFor(width, height));
      if (packages[name] === 'ready' && packages['loading-' + name] === 'ready') {
        fetchAfterStart();
        return 1;
      }
      fetchPackage(name);
      fetchPackage('loading-' + name);
      return 0;
    },
    // Asked by the program before each update: 1 while the art its loader
    // reads at the canvas's scale is on its way.
    zorbelArtArriving: function () {
      var name = 'loading-' + artScaleFor(canvas.width, canvas.height);
      if (packages[name] === 'ready') {
        if (++framesWithArt === kStartFrames) keepOffline();
        return 0;
      }
      fetchPackage(name);
      return 1;
    },
    onGameStarted: function () {
      status.style.display = 'none';
      window.zorbelStarted = performance.now();
      canvas.focus();
      // What the first frame could do without.
      started = true;
      fetchAfterStart();
    },
    onStorageWritten: function () { window.zorbelStoredCount = (window.zorbelStoredCount || 0) + 1; },
    onFatal: function (what) { fail(missing[what] || _('Zorbel could not start.')); },
    onAbort: function (what) { fail(_('Zorbel stopped: %s').replace('%s', what)); }
  };

  // The translations of the page's language come with the data it starts
  // with; the others follow once the game's loader has its art, for its
  // language page.
  function fetchTranslations(all) {
    for (var name in translations) {
      if (all || name === language) fetchPackage('locale-' + name);
    }
  }

  // The downloads start before anything else is asked of the browser.
  var box = canvas.getBoundingClientRect();
  var ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
  var first = String(artScaleFor(Math.round(box.width * ratio), Math.round(box.height * ratio)));
  fetchPackage('common');
  fetchPackage(first);
  fetchTranslations(false);
  load('zorbel.js');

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

  // The worker keeps what passes through it. On the first visit the data
  // came before it took over: fetched once more through it, it is kept too.
  // It is registered once the start is over (the loader's art in, and two
  // seconds of frames since, when the menu is up): its install downloads the
  // page's shell once more and prepares the program for its cache, work that
  // held the start back when it ran beside it.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    var sw = navigator.serviceWorker;
    var keepData = function () {
      for (var name in packages) {
        fetch('data-' + name + '.js').catch(function () {});
        fetch('data-' + name + '.data').catch(function () {});
      }
    };
    if (!sw.controller) sw.addEventListener('controllerchange', keepData, { once: true });
    sw.register('sw.js').catch(function (e) { console.warn('Zorbel: no offline copy (' + e + ')'); });
  }
})();
