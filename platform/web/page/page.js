// SPDX-License-Identifier: MIT
// The page: the terminal (xterm.js with its DOM renderer, so that its text
// can be selected) fitted to the window, the browser's copy and paste keys
// beside the terminal's own, the run's state in words, and a new run.
'use strict';

(function () {
  // The terminal fills its box from the first frame on, and follows it
  // through every change of the window, the zoom and a phone's turn. The
  // page follows the visual viewport, which a soft keyboard narrows where
  // the layout one stays (the status line then stays in sight).
  function fitPage(fit, box) {
    fit.fit();
    new ResizeObserver(function () {
      fit.fit();
    }).observe(box);
    var view = window.visualViewport;
    if (!view) return;
    view.addEventListener('resize', function () {
      if (Math.abs(view.scale - 1) > 0.01) return;  // pinched: the page stays as it is
      document.documentElement.style.setProperty('--page-height', view.height + 'px');
    });
  }

  // A key's byte in words, as the status says it.
  function keyWords(code) {
    var named = {9: 'Tab', 13: 'Enter', 27: 'Escape', 32: 'Space', 127: 'Backspace'};
    if (code < 0) return 'a key with no character';
    if (named[code]) return 'key ' + named[code];
    if (code < 32) return 'key Ctrl-' + String.fromCharCode(64 + code);
    if (code < 127) return "key '" + String.fromCharCode(code) + "'";
    return 'a character beyond ASCII';
  }

  // How the run ended in words, then its status.
  function endWords(how, code) {
    var end = ' (status ' + code + ')';
    if (how && how.interrupted) return 'interrupted' + end;
    if (how && how.fault) return 'ended: floating-point fault' + end;
    if (how && 'key' in how) return 'ended: ' + keyWords(how.key) + end;
    return 'ended: abnormal program termination' + end;  // start-up found no memory
  }

  var status = document.getElementById('status');
  var again = document.getElementById('again');

  if (typeof WebAssembly !== 'object') {
    status.textContent = 'cannot run: this browser has no WebAssembly, which the program needs';
    return;
  }
  averageAdoptTerminalStyles();

  // The line being typed is laid out again on a resize as well, the rows
  // above it too: the terminal layer's redraw counts on a terminal that
  // does so (as it does on the terminals of Linux desktops and tmux).
  var term = new Terminal({scrollback: 1000, reflowCursorLine: true});
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  var box = document.getElementById('terminal');
  term.open(box);
  averageScreenText(term, document.getElementById('screen-text'));
  fitPage(fit, box);

  // What the program is doing: 'starting', 'line', 'key' or 'ended'.
  var doing = 'starting';
  term.attachCustomKeyEventHandler(function (e) {
    return averageKeyGoesToTerminal(e, doing, term);
  });

  // The run's end: the key that ended it (its byte, or -1 for one with no
  // character), the fault course, or the interrupt (the one end that
  // comes while a line is awaited).
  var how = null;
  function told(state, detail, values) {
    if (state === values.awaits_line) {
      doing = 'line';
      status.textContent = 'type a number, then Enter';
    } else if (state === values.awaits_key) {
      doing = 'key';
      status.textContent = 'press a key';
    } else if (state === values.took_key) {
      how = {key: detail};
    } else if (state === values.fault) {
      how = {fault: true};
    }
  }

  var restart = averageRestartGuard(again, run);
  function ended(code) {
    if (doing === 'line' && !how) how = {interrupted: true};
    doing = 'ended';
    status.textContent = endWords(how, code);
    again.hidden = false;
    restart.ended();
    again.focus();
  }

  // The program's end is thrown through its stack ('unwind', from
  // host_imports.js): not an error.
  window.addEventListener('unhandledrejection', function (e) {
    if (e.reason === 'unwind') e.preventDefault();
  });

  function run() {
    doing = 'starting';
    how = null;
    status.textContent = 'starting';
    again.hidden = true;
    term.focus();
    createAverage({host: averagePageHost(term, told, ended)});
  }
  run();
})();
