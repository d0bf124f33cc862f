// SPDX-License-Identifier: MIT
// The bare page's one job: the terminal, fitted, showing the first prompt.
'use strict';

(function () {
  var term = new Terminal({scrollback: 1000});
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));
  fit.fit();
  term.write('Enter max:');
})();
