// SPDX-License-Identifier: MIT
// The page's side of the program: the terminal (xterm.js with its DOM
// renderer, so that its text can be selected and read out), the host the
// program runs over (platform/web/host_imports.js says what each call
// means), the run's status, and a new run.
'use strict';

(function () {
  // Terminal's own style rules, which it writes into <style> elements: the
  // page's policy allows no inline style, so they are taken over as
  // constructed style sheets (script-made, which the policy allows) and
  // kept up to date as the terminal changes them.
  function adoptTerminalStyles() {
    var sheets = new Map();
    function adopt(el) {
      var sheet = sheets.get(el);
      if (!sheet) {
        sheet = new CSSStyleSheet();
        sheets.set(el, sheet);
        document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
      }
      sheet.replaceSync(el.textContent);
    }
    new MutationObserver(function (changes) {
      changes.forEach(function (c) {
        var el = c.target.nodeType === Node.ELEMENT_NODE ? c.target : c.target.parentNode;
        if (el && el.tagName === 'STYLE') adopt(el);
        c.addedNodes.forEach(function (n) {
          if (n.tagName === 'STYLE') adopt(n);
        });
      });
    }).observe(document, {subtree: true, childList: true, characterData: true});
  }

  var RESIZED = 1;  // platform/web/host.h's host_resized
  var WOKEN = -2;   // terminal_port::kWoken
  var FOREVER = -1; // terminal_port::kForever

  function now() {
    return Math.floor(performance.now());
  }

  // The bytes typed or pasted and not yet taken, in the pieces they came in.
  function byteQueue() {
    var pieces = [], head = 0;  // head: bytes of pieces[0] already taken
    return {
      push: function (bytes) {
        pieces.push(bytes);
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

  // The host over the terminal for one run; `ended` is told its status.
  function pageHost(term, ended) {
    var queue = byteQueue(), encoder = new TextEncoder();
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
        events |= RESIZED;
        wake();
      }),
    ];
    // The answer when there is one without a wait; null otherwise.
    function answer(n, deadline, wakes) {
      if (wakes && events) return WOKEN;
      if (!queue.empty()) return queue.take(n);
      if (deadline === 0 || (deadline !== FOREVER && deadline <= now())) return 0;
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
        if (deadline !== FOREVER) {
          timer = setTimeout(function () {
            timer = null;
            if (wakeUp === look) wakeUp = null;
            look();
          }, Math.max(0, deadline - now()));
        }
      });
    }
    return {
      kind: function (fd) {
        return fd >= 0 && fd <= 2 ? 3 : 0;  // the terminal, or nothing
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
      now: now,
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
    };
  }

  adoptTerminalStyles();
  // The line being typed is laid out again on a resize as well, the rows
  // above it too: the terminal layer's redraw counts on a terminal that
  // does so (as it does on the terminals of Linux desktops and tmux).
  // The DOM renderer draws rows that can be selected; the screen reader's
  // mode adds the rows as text a screen reader reads out (the drawn rows
  // are hidden from it).
  var term = new Terminal({cols: 80, rows: 25, scrollback: 1000, reflowCursorLine: true,
                           screenReaderMode: true});
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));
  // 80 by 25 at first; fitted to the window whenever it changes.
  window.addEventListener('resize', function () {
    fit.fit();
  });

  var status = document.getElementById('status');
  var again = document.getElementById('again');
  // The program's end is thrown through its stack ('unwind', from
  // host_imports.js): not an error.
  window.addEventListener('unhandledrejection', function (e) {
    if (e.reason === 'unwind') e.preventDefault();
  });

  function run() {
    status.textContent = 'running';
    again.hidden = true;
    term.focus();
    var host = pageHost(term, function (code) {
      status.textContent = 'status ' + code;
      again.hidden = false;
    });
    createAverage({host: host});
  }
  again.addEventListener('click', run);
  run();
})();
