// SPDX-License-Identifier: MIT
// The page's tests' harness: Debian's Chromium driven by playwright-core,
// the page opened from build-web/ served by `python3 -m http.server` or as
// a file, and its screen read back from the terminal's own rows (the DOM
// renderer's text, as a screen reader or a selection gets it).
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');

const CHROMIUM = process.env.AVERAGE_CHROMIUM || '/usr/bin/chromium';
const UNDER_CI = ['true', '1'].includes((process.env.CI || '').toLowerCase());

// Why the page's cases cannot run here, or null.
function cannotRun() {
  if (!fs.existsSync(CHROMIUM)) return `no Chromium at ${CHROMIUM}`;
  try {
    require.resolve('playwright-core');
  } catch (e) {
    return 'playwright-core is not installed (npm ci)';
  }
  return null;
}

// A static server over dir: python's own, as anyone would serve the page.
async function serve(dir) {
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '0'],
                       {cwd: dir, stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (b) => {
      said += b;
      const m = /port (\d+)/.exec(said);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${said}`)));
  });
  return {url: `http://127.0.0.1:${port}/index.html`, origin: `http://127.0.0.1:${port}/`,
          stop: () => server.kill()};
}

// Every file the page loads: its own, the terminal's three, and the program.
const PAGE_FILES = ['index.html', 'page.css', 'page.js', 'page_host.js', 'page_keys.js', 'screen_text.js',
                    'terminal_styles.js', 'xterm.css', 'xterm.js', 'addon-fit.js', 'average.js'];

// The page open in a fresh headless Chromium. how: 'served' or 'file'.
// Every request the page makes is kept in `requests`, every line of the
// browser's console and every uncaught error in `messages`, and every
// directive of its security policy that refused something in
// window.refused. options: the browser context's own (viewport, touch,
// permissions, JavaScript), and `before`, a script run in the page before
// any of its own.
async function openPage(dir, how, options = {}) {
  const {chromium} = require('playwright-core');
  const browser = await chromium.launch({executablePath: CHROMIUM, args: ['--no-sandbox']});
  const server = how === 'served' ? await serve(dir) : null;
  const {before, ...context} = options;
  const page = await browser.newPage({viewport: {width: 1000, height: 700}, ...context});
  const requests = [], messages = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => messages.push(`uncaught: ${e.message}`));
  await page.addInitScript(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refused.push(e.effectiveDirective));
  });
  if (before) await page.addInitScript(before);
  const url = server ? server.url : 'file://' + path.resolve(dir, 'index.html');
  await page.goto(url);
  const base = server ? server.origin : 'file://' + path.resolve(dir) + '/';
  return {
    page, requests, messages, base,
    async close() {
      await browser.close();
      if (server) server.stop();
    },
  };
}

// The terminal's rows as shown, trailing blanks dropped, and the cursor's
// row and column.
async function screen(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    let cursor = null;
    const text = rows.map((row, y) => {
      let line = '';
      for (const span of row.childNodes) {
        if (span.classList && span.classList.contains('xterm-cursor')) cursor = {row: y, col: line.length};
        line += span.textContent;
      }
      return line.replace(/\u00a0/g, ' ').replace(/ +$/, '');
    });
    return {rows: text, cursor};
  });
}

// Waits until test(screen) holds; fails with the screen as it was.
async function waitFor(page, what, test, ms = 10000) {
  const until = Date.now() + ms;
  let s;
  for (;;) {
    s = await screen(page);
    if (test(s)) return s;
    if (Date.now() > until) {
      throw new Error(`no ${what} on the screen:\n` + s.rows.map((r, i) => `${i}: ${r}`).join('\n'));
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Waits for `text` on the screen, as whole rows from the top-left corner.
function waitForRows(page, rows, ms) {
  return waitFor(page, JSON.stringify(rows), (s) => rows.every((r, i) => s.rows[i] === r), ms);
}

// The status line's text, once it says how the run ended.
async function endStatus(page) {
  await page.waitForFunction(() => /\(status \d+\)$/.test(document.getElementById('status').textContent),
                             null, {timeout: 10000});
  return page.textContent('#status');
}

// Waits until the status line says `text`.
async function waitForStatus(page, text) {
  await page.waitForFunction((t) => document.getElementById('status').textContent === t, text, {timeout: 10000})
      .catch(async () => {
        throw new Error(`the status says "${await page.textContent('#status')}", not "${text}"`);
      });
}

// Pastes text into the terminal as the browser's paste would.
async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.querySelector('.xterm-helper-textarea')
        .dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
  }, text);
}

module.exports = {UNDER_CI, PAGE_FILES, cannotRun, openPage, screen, waitFor, waitForRows, endStatus, waitForStatus,
                  paste};
