// SPDX-License-Identifier: MIT
// The web console's speed, in headless Chromium over the built page
// (`make bench-web`): the bytes the page loads (and gzipped); the time from
// the start of navigation to the first prompt on the screen, beside a bare
// page that loads the same terminal and writes the prompt itself with no
// program (bench/bare_page/), the two opened in turn in one run; the same
// from the page's load event; and a session of 300 numbers pasted at once,
// from the paste to the result on the screen. Each time is the median of
// several runs, each in a fresh browser.
// Usage: node bench/web.js [DIR], DIR holding the built page (build-web).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const b = require('../tests/web/browser');

const dir = process.argv[2] || 'build-web';
const ROUNDS = 9;
const GZIP_GOAL = 200 * 1000;

// In the page before its own scripts: the moment a text first stands in the
// terminal's rows, kept as window.seen[text] (performance.now() ms, which
// counts from the start of navigation).
function watchScreen() {
  window.seen = {};
  const watchFor = ['Enter max:', 'Average='];
  new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows) return;
    const text = rows.textContent;
    for (const w of watchFor) {
      if (!(w in window.seen) && text.includes(w)) window.seen[w] = performance.now();
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}

function median(xs) {
  const s = [...xs].sort((x, y) => x - y);
  return s[Math.floor(s.length / 2)];
}

// The bare page in a folder of its own, with the terminal's files and the
// page's style from the build.
function bareDir() {
  const bare = fs.mkdtempSync(path.join(os.tmpdir(), 'average-bare-'));
  for (const f of ['index.html', 'bare.js']) fs.copyFileSync(path.join(__dirname, 'bare_page', f), path.join(bare, f));
  for (const f of ['xterm.css', 'xterm.js', 'addon-fit.js', 'page.css']) {
    fs.copyFileSync(path.join(dir, f), path.join(bare, f));
  }
  return bare;
}

// One fresh page from `from`: the first prompt's times, and with `paste`
// the pasted session's.
async function once(from, how, paste) {
  const o = await b.openPage(from, how, {before: watchScreen});
  try {
    await o.page.waitForFunction(() => 'Enter max:' in window.seen, null, {timeout: 10000});
    const r = await o.page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return {fromStart: window.seen['Enter max:'], fromLoad: window.seen['Enter max:'] - nav.loadEventStart};
    });
    if (!paste) return r;
    await o.page.keyboard.type('300');
    await o.page.keyboard.press('Enter');
    await b.waitFor(o.page, 'the first number prompt', (s) => s.rows.some((row) => row === 'Enter a number :'));
    const numbers = Array.from({length: 300}, (_, i) => String(i % 5)).join('\n') + '\n';
    const start = await o.page.evaluate(() => performance.now());
    await b.paste(o.page, numbers);
    await o.page.waitForFunction(() => 'Average=' in window.seen, null, {timeout: 20000});
    r.paste = (await o.page.evaluate(() => window.seen['Average='])) - start;
    return r;
  } finally {
    await o.close();
  }
}

function sizes() {
  let total = 0, gz = 0;
  console.log('What the page loads:');
  for (const f of b.PAGE_FILES) {
    const bytes = fs.readFileSync(path.join(dir, f));
    const z = zlib.gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    gz += z;
    console.log(`  ${f.padEnd(18)} ${String(bytes.length).padStart(8)} bytes ${String(z).padStart(8)} gzipped`);
  }
  console.log(`  ${'in all'.padEnd(18)} ${String(total).padStart(8)} bytes ${String(gz).padStart(8)} gzipped` +
              ` (goal: at most ${GZIP_GOAL / 1000} kB gzipped: ${gz <= GZIP_GOAL ? 'met' : 'NOT met'})`);
}

async function main() {
  sizes();
  const why = b.cannotRun();
  if (why) {
    console.log(`The times need Chromium: ${why}.`);
    return;
  }
  const bare = bareDir();
  try {
    for (const how of ['served', 'file']) {
      const page = [], floor = [];
      for (let i = 0; i < ROUNDS; ++i) {
        page.push(await once(dir, how, true));
        floor.push(await once(bare, how, false));
      }
      const m = (runs, k) => median(runs.map((r) => r[k]));
      const start = m(page, 'fromStart'), bareStart = m(floor, 'fromStart');
      const goal = 1.5 * bareStart + 30;
      console.log(`Opened ${how === 'served' ? 'from python3 -m http.server' : 'as a file'} (median of ${ROUNDS}):`);
      console.log(`  navigation to first prompt  ${start.toFixed(1)} ms; the bare page ${bareStart.toFixed(1)} ms` +
                  ` (${(start / bareStart).toFixed(2)}x; goal: at most 1.5x + 30 ms = ${goal.toFixed(1)} ms:` +
                  ` ${start <= goal ? 'met' : 'NOT met'})`);
      console.log(`  load event to first prompt  ${m(page, 'fromLoad').toFixed(1)} ms`);
      console.log(`  300 numbers pasted          ${m(page, 'paste').toFixed(1)} ms from the paste to the result` +
                  ' (goal: 100 ms)');
    }
  } finally {
    fs.rmSync(bare, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
