// SPDX-License-Identifier: MIT
// The terminal's screen as text a screen reader reads: one element per row
// that holds something (a blank row is not read out), inside a log, so that
// each new prompt, the line as it is typed and the mean are announced. The
// terminal's drawn rows are hidden from the reader; they stay for the eye
// and for selecting.
'use strict';

function averageScreenText(term, log) {
  var pending = false;
  function rows() {
    var buffer = term.buffer.active, out = [];
    for (var y = 0; y < term.rows; ++y) {
      var line = buffer.getLine(buffer.viewportY + y);
      var text = line ? line.translateToString(true) : '';
      if (text.trim() !== '') out.push(text);
    }
    return out;
  }
  // Only the rows that changed are rewritten, so that a reader announces
  // what is new, not the whole screen again.
  function update() {
    pending = false;
    var want = rows(), have = log.children;
    want.forEach(function (text, i) {
      if (i < have.length) {
        if (have[i].textContent !== text) have[i].textContent = text;
        return;
      }
      var row = document.createElement('div');
      row.textContent = text;
      log.appendChild(row);
    });
    while (have.length > want.length) log.lastChild.remove();
  }
  function soon() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(update);
  }
  term.onWriteParsed(soon);
  term.onResize(soon);
  term.onScroll(soon);
}
