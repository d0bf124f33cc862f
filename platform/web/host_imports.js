// SPDX-License-Identifier: MIT
// The program's calls into its host (platform/web/host.h), as an emscripten
// library: each hands over to the host object the program was created with
// (Module.host, from node_host.js or page.js), passing bytes as views of
// the program's memory and errors as this C library's errno values.
mergeInto(LibraryManager.library, {
  // The host keeps the program's values in its `values`, by name.
  average_host_value: function (name, value) {
    Module.host.values[UTF8ToString(name)] = value;
  },

  average_host_kind: function (fd) {
    return Module.host.kind(fd);
  },

  average_host_read: function (fd, buf, n) {
    return Module.host.read(fd, HEAPU8.subarray(buf, buf + n));
  },

  // The host answers [count taken, error code name or null].
  average_host_write__deps: ['$ERRNO_CODES'],
  average_host_write: function (fd, buf, n, err) {
    var r = Module.host.write(fd, HEAPU8.subarray(buf, buf + n));
    if (r[0] < n) HEAP32[err >> 2] = ERRNO_CODES[r[1]] || ERRNO_CODES.EIO;
    return r[0];
  },

  // The host's exit does not return under node; in the page it records the
  // status, and the program's stack is then thrown away ('unwind' is how
  // the runtime's own handlers know a deliberate end).
  average_host_exit: function (status) {
    Module.host.exit(status);
    throw 'unwind';
  },

  average_host_clear_device: function (seq, n) {
    if (Module.host.clearDevice) Module.host.clearDevice(HEAPU8.slice(seq, seq + n));
  },

  average_host_now: function () {
    return Module.host.now();
  },

  // The host answers at once when it can (bytes queued, a mark made, the
  // deadline past); else with a promise, and the program sleeps (Asyncify)
  // until it settles. The bytes are copied in only then, into the memory
  // as it stands after the wait. When the program is woken, the call is
  // made again to rewind into it: that second call only hands back the
  // result the first one slept for.
  average_host_arrived: function (buf, n, deadline, wake) {
    function put(r) {
      if (typeof r === 'number') return r;
      HEAPU8.set(r, buf);
      return r.length;
    }
    var later;
    if (Asyncify.state === Asyncify.State.Normal) {
      var r = Module.host.arrived(n, deadline, !!wake);
      if (!(r instanceof Promise)) return put(r);
      later = r;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      later.then(function (got) { wakeUp(put(got)); });
    });
  },

  average_host_take_events: function () {
    return Module.host.takeEvents();
  },

  average_host_show: function (buf, n) {
    Module.host.show(HEAPU8.slice(buf, buf + n));
  },

  average_host_size: function (cols, rows) {
    var s = Module.host.size();
    HEAP32[cols >> 2] = s[0];
    HEAP32[rows >> 2] = s[1];
  },

  // A host that shows no state (node) leaves it out.
  average_host_state: function (state, detail) {
    if (Module.host.state) Module.host.state(state, detail);
  },
});
