// SPDX-License-Identifier: MIT
// The program as a node command (`node average.js`): its handles are the
// process's own descriptors, written and read with node's synchronous
// calls, so that every byte goes out as the program wrote it and the
// status is the program's. Appended to the generated loader; in a page it
// does nothing.

// The host object the program's calls go to (platform/web/host_imports.js).
function averageNodeHost() {
  var fs = require('fs');
  // A descriptor another process left non-blocking answers EAGAIN where a
  // read or write should wait: wait a moment and ask again.
  var pause = new Int32Array(new SharedArrayBuffer(4));
  function retry(e) {
    if (e.code === 'EAGAIN') {
      Atomics.wait(pause, 0, 0, 1);
      return true;
    }
    return e.code === 'EINTR';  // a signal is no fault of the descriptor
  }
  var values = {};  // the program's own, by name (host_values.cc)
  return {
    values: values,
    kind: function (fd) {
      try {
        return fs.fstatSync(fd).isCharacterDevice() ? values.device : values.file;
      } catch (e) {
        return values.closed;
      }
    },
    read: function (fd, view) {
      for (;;) {
        try {
          return fs.readSync(fd, view, 0, view.length, null);
        } catch (e) {
          if (e.code === 'EOF') return 0;  // a console's end of input
          if (!retry(e)) return -1;
        }
      }
    },
    write: function (fd, view) {
      var done = 0;
      while (done < view.length) {
        try {
          done += fs.writeSync(fd, view, done, view.length - done);
        } catch (e) {
          if (!retry(e)) return [done, e.code];
        }
      }
      return [done, null];
    },
    exit: function (status) {
      process.exit(status);
    },
    // The controlling terminal, when there is one and its type says it
    // takes these sequences (not a dumb one).
    clearDevice: function (seq) {
      var term = process.env.TERM;
      if (!term || term === 'dumb') return;
      var fd;
      try {
        fd = fs.openSync('/dev/tty', 'w');
      } catch (e) {
        return;
      }
      try {
        fs.writeSync(fd, seq);
      } catch (e) {
        // nothing to clear after all
      }
      fs.closeSync(fd);
    },
  };
}

if (typeof module === 'object' && typeof require === 'function' && require.main === module) {
  createAverage({host: averageNodeHost()});
}
