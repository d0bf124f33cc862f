// SPDX-License-Identifier: MIT
// Which keys are the browser's rather than the terminal's, and the guard
// that keeps the final key from starting a new run.
'use strict';

// Whether the terminal takes the key event e (true) or leaves it to the
// browser (false), by what the program is doing ('starting', 'line', 'key'
// or 'ended'):
// - with a selection, Ctrl+C, Ctrl+Shift+C and Cmd+C copy it and send
//   nothing, whatever the program awaits;
// - Cmd+V is always the browser's paste; Ctrl+V and Ctrl+Shift+V are too
//   while a number is typed (in the key wait Ctrl+V is the key 22);
// - Shift+Tab leaves the terminal while a number is typed (in the key wait
//   it is a key like any other).
// Everything else, Ctrl+C without a selection among it, is the terminal's.
function averageKeyGoesToTerminal(e, doing, term) {
  var key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  var ctrl = e.ctrlKey && !e.altKey && !e.metaKey;
  var cmd = e.metaKey && !e.ctrlKey && !e.altKey;
  var typing = doing === 'starting' || doing === 'line';
  if ((ctrl || cmd) && key === 'c' && term.hasSelection()) {
    // Ctrl+C is the browser's own copy (of the terminal's selection, which
    // the terminal puts on the clipboard); Ctrl+Shift+C is no copy key of
    // the browser's, nor Cmd+C outside macOS, so the copy is asked for here.
    if (e.type === 'keydown' && (cmd || e.shiftKey)) {
      e.preventDefault();
      document.execCommand('copy');
    }
    return false;
  }
  if (key === 'v' && (cmd || (ctrl && typing))) return false;
  if (key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey && typing) return false;
  return true;
}

// "Run again" (button) calls start when clicked, but not while a key that
// was down when the run ended is still down: the final key's own
// key-press, key-up or repeats would otherwise reach the button, which has
// the focus by then. ended() is called at each run's end.
function averageRestartGuard(button, start) {
  var down = new Set(), held = false;
  document.addEventListener('keydown', function (e) {
    down.add(e.code);
  }, true);
  document.addEventListener('keyup', function (e) {
    down.delete(e.code);
    // After this key-up's own default action (a button's click on Space).
    if (held && down.size === 0) setTimeout(function () { held = false; });
  }, true);
  window.addEventListener('blur', function () {
    down.clear();
    held = false;
  });
  button.addEventListener('click', function () {
    if (!held) start();
  });
  return {
    ended: function () {
      held = down.size > 0;
    },
  };
}
