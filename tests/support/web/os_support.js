// SPDX-License-Identifier: MIT
// The stream tests' calls into node for their descriptors (os_support.h
// beside it): temporary files, the null and full devices, and child runs
// of the test program itself. Linked into the wasm unit tests as an emscripten library.
mergeInto(LibraryManager.library, {
  // A fresh temporary file holding text[0..n), already unlinked: open for
  // reading from its start, or else for writing (and reading at offsets).
  support_temp_file: function (text, n, for_reading) {
    var fs = require('fs'), path = require('path'), os = require('os');
    var dir = fs.mkdtempSync(path.join(os.tmpdir(), 'average-'));
    var name = path.join(dir, 'f');
    fs.writeFileSync(name, HEAPU8.slice(text, text + n));
    var fd = fs.openSync(name, for_reading ? 'r' : 'r+');
    if (!for_reading) fs.ftruncateSync(fd, 0);
    fs.unlinkSync(name);
    fs.rmdirSync(dir);
    return fd;
  },

  // Up to n bytes of descriptor fd at offset pos, without moving its own
  // position. Result: the count, 0 at the end.
  support_pread: function (fd, buf, n, pos) {
    return require('fs').readSync(fd, HEAPU8.subarray(buf, buf + n), 0, n, pos);
  },

  // A device opened for writing (/dev/null, /dev/full); -1 when it cannot be.
  support_open_device: function (name) {
    try {
      return require('fs').openSync(UTF8ToString(name), 'w');
    } catch (e) {
      return -1;
    }
  },

  support_close: function (fd) {
    require('fs').closeSync(fd);
  },

  // What this run was told to do as a child (AVERAGE_CHILD), copied into
  // buf (n bytes with its NUL); empty when it is no child run.
  support_told: function (buf, n) {
    stringToUTF8(process.env.AVERAGE_CHILD || '', buf, n);
  },

  // Runs this test program again, only the test `filter`, told `told`, with
  // the parent's descriptor fd as the child's descriptor 3 and nothing on
  // its own 0, 1 and 2. Result: its exit status, or 128 + the signal that
  // ended it.
  support_rerun: function (filter, told, fd) {
    var r = require('child_process').spawnSync(process.execPath,
        [process.argv[1], '--gtest_filter=' + UTF8ToString(filter)], {
          env: Object.assign({}, process.env, {AVERAGE_CHILD: UTF8ToString(told)}),
          stdio: ['ignore', 'ignore', 'ignore', fd],
        });
    if (r.status !== null) return r.status;
    return 128 + (require('os').constants.signals[r.signal] || 0);
  },
});
