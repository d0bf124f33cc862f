// SPDX-License-Identifier: MIT
// The web console's speed, in headless Chromium over the built page
// (`make bench-web`): the bytes the page loads (and gzipped), the time from
// the page's load to the first prompt on the screen, and a session of 300
// numbers pasted at once, from the paste to the result on the screen. Each
// time is the median of several runs, each in a fresh page.
// Usage: node bench/web.js [DIR], DIR holding the built page (build-web).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('../tests/web/browser');

const dir = process.argv[2] || 'build-web';
const ROUNDS = 9;

// In the page before its own scripts: the moment a text first stands in the
// terminal's rows, kept as window.seen[text] (performance.now() ms).
function watchScreen() {
  window.seen = {};
  window.watchFor = [];
  new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows) return;
    const text = rows.textContent;
    for (const w of window.watchFor) {
      if (!(w in window.seen) && text.includes(w)) window.seen[w] = performance.now();
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function once(how) {
  const o = await b.openPage(dir, how);
  try {
    // Reloaded with the watch in place, before any of the page's scripts.
    await o.page.addInitScript(watchScreen);
    await o.page.addInitScript(() => window.watchFor.push('Enter max:', 'Average='));
    await o.page.reload();
    await o.page.waitForFunction(() => 'Enter max:' in window.seen, null, {timeout: 10000});
    const load = await o.page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return {toPrompt: window.seen['Enter max:'] - nav.loadEventStart,
              fromStart: window.seen['Enter max:']};
    });
    await o.page.keyboard.type('300');
    await o.page.keyboard.press('Enter');
    await b.waitFor(o.page, 'the first number prompt', (s) => s.rows.some((r) => r === 'Enter a number :'));
    const numbers = Array.from({length: 300}, (_, i) => String(i % 5)).join('\n') + '\n';
    const start = await o.page.evaluate(() => performance.now());
    await b.paste(o.page, numbers);
    await o.page.waitForFunction(() => 'Average=' in window.seen, null, {timeout: 20000});
    const paste = (await o.page.evaluate(() => window.seen['Average='])) - start;
    return {...load, paste};
  } finally {
    await o.close();
  }
}

async function main() {
  const why = b.cannotRun();
  let total = 0, gz = 0;
  console.log('What the page loads:');
  for (const f of b.PAGE_FILES) {
    const bytes = fs.readFileSync(path.join(dir, f));
    const z = zlib.gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    gz += z;
    console.log(`  ${f.padEnd(14)} ${String(bytes.length).padStart(8)} bytes ${String(z).padStart(8)} gzipped`);
  }
  console.log(`  ${'in all'.padEnd(14)} ${String(total).padStart(8)} bytes ${String(gz).padStart(8)} gzipped` +
              ` (goal: 300 kB gzipped)`);
  if (why) {
    console.log(`The times need Chromium: ${why}.`);
    return;
  }
  for (const how of ['served', 'file']) {
    const runs = [];
    for (let i = 0; i < ROUNDS; ++i) runs.push(await once(how));
    const m = (k) => median(runs.map((r) => r[k])).toFixed(1);
    console.log(`Opened ${how === 'served' ? 'from python3 -m http.server' : 'as a file'} (median of ${ROUNDS}):`);
    console.log(`  load to first prompt      ${m('toPrompt')} ms (goal: 150 ms); from navigation ${m('fromStart')} ms`);
    console.log(`  300 numbers pasted        ${m('paste')} ms from the paste to the result (goal: 100 ms)`);
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
