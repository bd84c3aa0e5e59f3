// Runs inside the program's script before main: the current folder is the
// persistent one, kept in the browser's storage (IndexedDB), and main waits
// until what was stored on earlier visits has been read back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  FS.chdir('/save');
  addRunDependency('zorbel-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Zorbel: stored scores could not be read: ' + err);
    removeRunDependency('zorbel-storage');
  });
});
