// Runs inside the program's script before main. The current folder is an
// in-memory one; the state text lives in the page's localStorage
// (host/web/storage.cpp). Earlier versions kept it as the file
// ".gorvanstate" in the IndexedDB database that Emscripten's IDBFS names
// after its mount point "/save": while localStorage holds no state text and
// that database has not been read yet, main waits until it is read and its
// text, if any, is copied over. The database itself is left as it is.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var key = 'zorbel:.gorvanstate';
  var readMark = 'zorbel:idbfs-read';
  FS.mkdir('/save');
  var storage = null;
  try {
    storage = window.localStorage;
    if (storage.getItem(key) !== null || storage.getItem(readMark) !== null) storage = null;
  } catch (e) {
    storage = null;  // no storage: the game reports it when it loads
  }
  if (!storage) {
    FS.chdir('/save');
    return;
  }
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('zorbel-storage');
  FS.syncfs(true, function (err) {
    try {
      if (err) throw err;
      var old = FS.analyzePath('/save/.gorvanstate');
      if (old.exists && storage.getItem(key) === null) {
        storage.setItem(key, FS.readFile('/save/.gorvanstate', { encoding: 'utf8' }));
      }
      storage.setItem(readMark, '1');
    } catch (e) {
      console.warn('Zorbel: scores stored by an earlier version could not be read: ' + e);
    }
    FS.unmount('/save');
    FS.chdir('/save');
    removeRunDependency('zorbel-storage');
  });
});
