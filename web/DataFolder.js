// The game's data folder in a browser: the page's memory, kept in the page's IndexedDB
// (emscripten's IDBFS). It is read from there before main() starts, and the engine's
// StorageFlush copies it back after each save (flush below); a save counts as landed only once
// that copy has ended. Storage the browser refuses (private mode, no quota, IndexedDB missing or
// failing) leaves the folder unwritable, as an unwritable folder is on the desktop: the game
// plays on and its own notice says that progress cannot be saved.
var WhirlwoodStorage = {
  // emscripten's HOME is /home/web_user: the default data folder of Folders::Resolve.
  folder: '/home/web_user/.local/share/whirlwood',
  // IndexedDB that neither answers nor fails counts as refused after this long.
  patience: 5000,
  // Mounted and loaded: the folder's writes are flushed to IndexedDB.
  kept: false,
  lastFailure: '',
  // How the flush that runs ends early, when one of its transactions is aborted.
  abortRunning: null,

  describe: function (error) {
    if (!error) return 'no reason given';
    if (error.name && error.message) return error.name + ': ' + error.message;
    if (error.errno !== undefined) return 'error ' + error.errno;
    return String(error.message || error);
  },

  // Opens the folder's database as IDBFS makes it, and hands it to IDBFS: emscripten's own open
  // loses the reason when the browser refuses, and its flushes never end when a transaction is
  // aborted (a full quota), so this open keeps both.
  open: function (done) {
    var S = WhirlwoodStorage;
    var request;
    try {
      if (typeof indexedDB == 'undefined' || !indexedDB) return done('this browser has no IndexedDB');
      request = indexedDB.open(S.folder, IDBFS.DB_VERSION);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME)
        : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      var transaction = db.transaction.bind(db);
      db.transaction = function (names, mode) {
        var started = transaction(names, mode);
        started.addEventListener('abort', function () {
          if (S.abortRunning) S.abortRunning(started.error || 'the browser stopped the write');
        });
        return started;
      };
      IDBFS.dbs[S.folder] = db;
      done(null);
    };
    request.onerror = function (event) {
      event.preventDefault();
      done(request.error || 'the browser refused it');
    };
  },

  // Copies the folder into IndexedDB; done(null) once it is there, done(reason) if it cannot be.
  flush: function (done) {
    var S = WhirlwoodStorage;
    var ended = false;
    var inSyncfs = false;
    function end(error) {
      if (ended) return;
      ended = true;
      clearTimeout(timer);
      S.abortRunning = null;
      // emscripten's syncfs counts the flushes it runs; one that never called back is not running.
      if (inSyncfs) FS.syncFSRequests--;
      if (error) S.lastFailure = S.describe(error);
      done(error ? S.lastFailure : null);
    }
    var timer = setTimeout(function () { end('the browser\'s storage did not answer'); }, S.patience);
    S.abortRunning = end;
    try {
      inSyncfs = true;
      FS.syncfs(false, function (error) {
        inSyncfs = false;
        end(error || null);
      });
    } catch (e) {
      end(e);
    }
  },
};

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  // Only a page has storage of its own; under Node (headless runs) the folders stay in memory.
  if (typeof window != 'object') return;
  var S = WhirlwoodStorage;
  FS.mkdirTree(S.folder);
  addRunDependency('whirlwood-data-folder');
  var settled = false;
  var mounted = false;
  function settle(refusal) {
    if (settled) return;
    settled = true;
    clearTimeout(timer);
    if (refusal) {
      if (mounted) {
        try { FS.unmount(S.folder); } catch (e) {}
      }
      // Read-only for everyone (0555): the game's write probe finds it unwritable.
      FS.chmod(S.folder, 365);
      console.warn('whirlwood: the browser keeps no data for this page: ' + S.describe(refusal));
    } else {
      S.kept = true;
    }
    removeRunDependency('whirlwood-data-folder');
  }
  var timer = setTimeout(function () { settle('its storage did not answer'); }, S.patience);
  S.open(function (refusal) {
    if (settled) return;
    if (refusal) return settle(refusal);
    try {
      FS.mount(IDBFS, {}, S.folder);
      mounted = true;
      FS.syncfs(true, function (error) { settle(error); });
    } catch (e) {
      settle(e);
    }
  });
});
