// SPDX-License-Identifier: MIT
// The host one run of the program has in the page (its calls are described
// in platform/web/host_imports.js): handles 0, 1 and 2 are the terminal,
// whose typed and pasted bytes wait in a queue until the program takes
// them. The numbers that cross (what a handle is, the waits' deadlines and
// results, the event bits and the program's states) are the program's own,
// handed over into `values` before the host is asked anything.
'use strict';

// The bytes typed or pasted and not yet taken, in the pieces they came in.
// No piece is empty: the terminal hands over an empty text for an empty
// paste, and a queue that held one would answer a wait with no bytes.
function averageByteQueue() {
  var pieces = [], head = 0;  // head: bytes of pieces[0] already taken
  return {
    push: function (bytes) {
      if (bytes.length) pieces.push(bytes);
    },
    empty: function () {
      return pieces.length === 0;
    },
    // Up to n bytes, oldest first.
    take: function (n) {
      var out = new Uint8Array(n), got = 0;
      while (got < n && pieces.length) {
        var piece = pieces[0].subarray(head, head + (n - got));
        out.set(piece, got);
        got += piece.length;
        head += piece.length;
        if (head === pieces[0].length) {
          pieces.shift();
          head = 0;
        }
      }
      return out.subarray(0, got);
    },
  };
}

function averageNow() {
  return Math.floor(performance.now());
}

// The host over `term` for one run. `told(state, detail, values)` hears each
// state the program tells; `ended(status)` its end.
function averagePageHost(term, told, ended) {
  var queue = averageByteQueue(), encoder = new TextEncoder(), values = {};
  var events = 0;
  var wakeUp = null;  // the wait in progress, told of each byte and event
  function wake() {
    var w = wakeUp;
    wakeUp = null;
    if (w) w();
  }
  var listening = [
    term.onData(function (text) {
      queue.push(encoder.encode(text));
      wake();
    }),
    term.onResize(function () {
      events |= values.resized;
      wake();
    }),
  ];
  // The answer when there is one without a wait; null otherwise.
  function answer(n, deadline, wakes) {
    if (wakes && events) return values.woken;
    if (!queue.empty()) return queue.take(n);
    if (deadline === 0 || (deadline !== values.forever && deadline <= averageNow())) return 0;
    return null;
  }
  // The answer once there is one: after a byte, an event or the deadline.
  function later(n, deadline, wakes) {
    return new Promise(function (resolve) {
      var timer = null;
      function look() {
        var r = answer(n, deadline, wakes);
        if (r === null) {
          wakeUp = look;
          return;
        }
        if (timer !== null) clearTimeout(timer);
        resolve(r);
      }
      wakeUp = look;
      if (deadline !== values.forever) {
        timer = setTimeout(function () {
          timer = null;
          if (wakeUp === look) wakeUp = null;
          look();
        }, Math.max(0, deadline - averageNow()));
      }
    });
  }
  return {
    values: values,
    kind: function (fd) {
      return fd >= 0 && fd <= 2 ? values.terminal : values.closed;
    },
    // Never asked: the three handles are the terminal.
    read: function () {
      return -1;
    },
    write: function () {
      return [0, 'EBADF'];
    },
    // The run is over: what comes later is no longer its own.
    exit: function (status) {
      listening.forEach(function (l) { l.dispose(); });
      wakeUp = null;
      ended(status);
    },
    now: averageNow,
    arrived: function (n, deadline, wakes) {
      var r = answer(n, deadline, wakes);
      return r !== null ? r : later(n, deadline, wakes);
    },
    takeEvents: function () {
      var e = events;
      events = 0;
      return e;
    },
    show: function (bytes) {
      term.write(bytes);
    },
    size: function () {
      return [term.cols, term.rows];
    },
    state: function (state, detail) {
      told(state, detail, values);
    },
  };
}
