// The game's files on the page, beside its memory file system: the pictures the player drops on
// the page or chooses with its button, handed to the game as a drop, and the player's own
// files (vasul.ini, the player's pictures), kept in IndexedDB so that they outlive the page.

mergeInto(LibraryManager.library, {
  $VasulFiles__deps: ['$FS', '$VasulInput', '$VasulMessages'],
  // The stored files are read as soon as the game's script runs, while the game loads.
  $VasulFiles__postset: 'VasulFiles.start();',
  $VasulFiles: {
    drops: 0,          // drops so far; drop k's files lie in /tmp/vasul-drop/k until taken

    // A picture dropped anywhere on the page goes to the game, never to the browser's tab.
    takeDrops: function() {
      window.addEventListener('dragover', function(e) {
        e.preventDefault();
        if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
      });
      window.addEventListener('drop', function(e) {
        e.preventDefault();
        if (e.dataTransfer) VasulFiles.dropFiles(e.dataTransfer.files);
      });
      Module['addPictures'] = VasulFiles.dropFiles;
    },

    // Files dropped on the page or chosen with its button: written into the game's file system,
    // one folder a drop, then told to the game as one WM_DROPFILES with the folder's number.
    dropFiles: function(files) {
      var list = Array.prototype.slice.call(files || []);
      if (!list.length) return Promise.resolve();
      return Promise.all(list.map(function(f) { return f.arrayBuffer(); })).then(function(buffers) {
        var k = ++VasulFiles.drops, dir = '/tmp/vasul-drop/' + k;
        // The game has long taken the drops before the last few.
        try { VasulFiles.removeTree('/tmp/vasul-drop/' + (k - 4)); } catch (e) {}
        FS.mkdirTree(dir);
        list.forEach(function(f, i) {
          var name = String(f.name || 'picture').replace(/[\/\x00]/g, '_') || 'picture';
          FS.writeFile(dir + '/' + name, new Uint8Array(buffers[i]));
        });
        VasulInput.post(VasulMessages.WM_DROPFILES, list.length, k);
      });
    },

    removeTree: function(dir) {
      if (!FS.analyzePath(dir).exists) return;
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var full = dir + '/' + name;
        if (FS.isDir(FS.stat(full).mode)) VasulFiles.removeTree(full); else FS.unlink(full);
      });
      FS.rmdir(dir);
    },

    // The player's files in IndexedDB: one record a file, under its path in the player's
    // folder, each replaced whole in one durable transaction, so that a crash at any moment
    // leaves the old file or the new one. The game replaces a player's file only through its
    // file layer (replace_file), which tells the page of each file it has put in place
    // (vasul_web_file_replaced): the file is stored then, as it is at that moment, so that two
    // quick replacements are stored in turn and the last one stays. The game never removes a
    // player's file.
    db: null,
    read: null,        // the stored files, {path, bytes} each, until they are in the folder
    folder: '',        // the player's folder, once its stored files are in it
    unstored: null,    // paths in the folder whose storing failed, tried again after the next passes
    warned: false,

    start: function() {
      VasulFiles.unstored = new Set();
      // The page waits for the stored files before it starts the game, and then names the
      // player's folder, which puts them there.
      Module['playerFilesRead'] = VasulFiles.readStored();
      Module['keepPlayerFiles'] = VasulFiles.keepFolder;
      // The last tries, should the page go away between two frames.
      window.addEventListener('pagehide', VasulFiles.storeAgain);
    },

    warn: function(message) {
      if (VasulFiles.warned) return;
      VasulFiles.warned = true;
      console.warn('Vasul: ' + message);
    },

    openStore: function() {
      return new Promise(function(resolve) {
        var request;
        try {
          request = indexedDB.open('vasul', 1);
        } catch (e) {
          VasulFiles.warn('your settings and scores cannot be kept in this browser (' + e.message + ')');
          resolve();
          return;
        }
        request.onupgradeneeded = function() { request.result.createObjectStore('files'); };
        request.onsuccess = function() {
          VasulFiles.db = request.result;
          resolve();
        };
        request.onerror = function() {
          VasulFiles.warn('your settings and scores cannot be kept in this browser (' +
                          request.error + ')');
          resolve();
        };
      });
    },

    // Reads every stored file that is whole into VasulFiles.read. A damaged one is left out,
    // so that the game starts from its defaults, with one warning.
    readStored: function() {
      return VasulFiles.openStore().then(function() {
        if (!VasulFiles.db) return [[], []];
        return new Promise(function(resolve) {
          var files = VasulFiles.db.transaction('files', 'readonly').objectStore('files');
          var keys = files.getAllKeys(), values = files.getAll();
          values.onsuccess = function() { resolve([keys.result, values.result]); };
          values.onerror = function() { resolve([[], []]); };
        });
      }).then(function(records) {
        var keys = records[0], values = records[1], out = [];
        keys.forEach(function(path, i) {
          var v = values[i];
          // A relative path of plain names: the player's pictures keep whatever names they had.
          var safe = typeof path === 'string' && path.length > 0 && !path.startsWith('/') &&
              !/[\x00-\x1f]/.test(path) && path.split('/').every(function(part) {
                return part !== '' && part !== '.' && part !== '..';
              });
          if (safe && v && v.data instanceof Uint8Array && v.size === v.data.length) {
            out.push({path: path, bytes: v.data});
          } else {
            VasulFiles.warn('the stored ' + (typeof path === 'string' ? path : 'file') +
                            ' is damaged; the game starts from its default settings');
          }
        });
        VasulFiles.read = out;
      });
    },

    // Puts the stored files, once read, into the player's folder: what the folder holds then
    // is what the database holds. From then on the game's replacements there are stored.
    keepFolder: function(folder) {
      if (!VasulFiles.read) throw new Error('Vasul: the stored files are not read yet');
      FS.mkdirTree(folder);
      VasulFiles.read.forEach(function(f) {
        var full = folder + '/' + f.path;
        FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
        FS.writeFile(full, f.bytes);
      });
      VasulFiles.read = null;
      VasulFiles.folder = folder;
    },

    // The game has put a new version of the file at `full` in place.
    replaced: function(full) {
      if (!VasulFiles.folder) return;
      var path;
      try {
        path = FS.getPath(FS.lookupPath(full).node);
      } catch (e) {
        return;
      }
      var prefix = VasulFiles.folder + '/';
      if (path.startsWith(prefix)) VasulFiles.store([path.substring(prefix.length)]);
    },

    // Stores the files at these paths in the player's folder as they are now, in one
    // transaction. A file that could not be stored is tried again after the next passes.
    store: function(paths) {
      if (!VasulFiles.db) return;
      var unstored = VasulFiles.unstored;
      var tx;
      try {
        tx = VasulFiles.db.transaction('files', 'readwrite', {durability: 'strict'});
      } catch (e) {
        paths.forEach(function(p) { unstored.add(p); });
        VasulFiles.warn('your settings could not be stored (' + e.message + ')');
        return;
      }
      var files = tx.objectStore('files');
      paths.forEach(function(p) {
        var full = VasulFiles.folder + '/' + p;
        unstored.delete(p);
        if (!FS.analyzePath(full).exists) return;  // gone since: nothing to store
        var data = FS.readFile(full);
        files.put({data: data, size: data.length}, p);
      });
      tx.onabort = tx.onerror = function() {
        paths.forEach(function(p) { unstored.add(p); });
        VasulFiles.warn('your settings could not be stored (' + tx.error + ')');
      };
    },

    storeAgain: function() {
      if (VasulFiles.unstored.size) VasulFiles.store(Array.from(VasulFiles.unstored));
    }
  },

  // The game's file layer has replaced the file at `path` (a C string): the page stores it if
  // it is one of the player's.
  vasul_web_file_replaced__deps: ['$VasulFiles'],
  vasul_web_file_replaced: function(path) {
    VasulFiles.replaced(UTF8ToString(path));
  }
});
