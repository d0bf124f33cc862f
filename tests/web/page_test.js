// SPDX-License-Identifier: MIT
// The page in Chromium: the dialogue from the terminal's top-left corner,
// the line edited as on a Linux terminal, a paste, a resize, the fault
// course, the final key's status and a run again; the terminal fitted on a
// desktop and a phone, text that comes without keys, copy and paste with
// the browser's keys, the keyboard alone, the page without WebAssembly or
// JavaScript, and the accessibility checker; served and as a file.
// Usage: node page_test.js DIR (--list | CASE), DIR holding the built page.
// A case that cannot run here says "skipped: why" (and fails under CI).
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const b = require('./browser');

const PROMPT = 'Enter a number :';

// Types each line and presses Enter after it.
async function typeLines(page, lines) {
  for (const l of lines) {
    await page.keyboard.type(l);
    await page.keyboard.press('Enter');
  }
}

// The dialogue's rows for the count and the numbers typed, then the result.
function dialogueRows(count, numbers, mean) {
  return [`Enter max:${count}`, ...numbers.map((n) => PROMPT + n), `Average=${mean}`];
}

const CASES = {
  // Typed at once on load (the terminal has the focus): the screen from its
  // top-left corner (as drawn, and as a screen reader reads it: the rows
  // that hold text, no blank ones), the cursor after the mean, the state
  // and the key in words, and no request beyond the page's own files. The
  // policy is in force and refuses nothing: the terminal's styles still
  // apply (the cursor has its colour).
  async typical_run({page, requests, messages, base}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['3', '10', '20', '30']);
    const s = await b.waitForRows(page, dialogueRows(3, [10, 20, 30], 20));
    assert.deepEqual(s.cursor, {row: 4, col: 'Average=20'.length});
    await page.waitForFunction((want) => {
      const rows = [...document.querySelectorAll('#screen-text > div')].map((r) => r.textContent);
      return JSON.stringify(rows) === JSON.stringify(want);
    }, dialogueRows(3, [10, 20, 30], 20), {timeout: 5000});
    assert.equal(await page.getAttribute('.xterm-rows', 'aria-hidden'), 'true');
    await b.waitForStatus(page, 'press a key');
    const cursor = await page.evaluate(
        () => getComputedStyle(document.querySelector('.xterm-cursor')).backgroundColor);
    assert.notEqual(cursor, 'rgba(0, 0, 0, 0)', 'the cursor has no colour: the terminal\'s styles are missing');
    await page.keyboard.press('a');
    assert.equal(await b.endStatus(page), "ended: key 'a' (status 97)");
    // Every state the status line went through, in order.
    assert.deepEqual(await page.evaluate(() => window.statuses),
                     ['starting', 'type a number, then Enter', 'press a key', "ended: key 'a' (status 97)"]);
    assert.deepEqual([...new Set(requests)].sort(), b.PAGE_FILES.map((f) => base + f).sort());
    assert.deepEqual(await page.evaluate(() => window.refused), []);
    if (!base.startsWith('http')) return;
    // What the page does not load itself the policy refuses: a request to
    // another origin, and one to the page's own origin outside its files.
    const tried = await page.evaluate(async (urls) => Promise.all(urls.map(
        (u) => fetch(u).then(() => `fetched ${u}`, () => 'refused'))),
        ['http://127.0.0.2:9/elsewhere', base + 'CMakeCache.txt']);
    assert.deepEqual(tried, ['refused', 'refused']);
    await page.waitForFunction(() => window.refused.length >= 2, null, {timeout: 5000}).catch(() => {});
    assert.deepEqual(await page.evaluate(() => window.refused), ['connect-src', 'connect-src']);
    // The browser says so on its console, and fetch itself: those lines
    // are these requests', not the page's.
    const said = messages.splice(0).filter((m) => !/127\.0\.0\.2|CMakeCache\.txt|Failed to fetch/.test(m));
    assert.deepEqual(said, []);
  },

  // Left, Backspace and Up (the line before) as a Linux terminal has them.
  async editing({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['2']);
    await page.keyboard.type('19');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');                 // 29
    await page.keyboard.press('ArrowUp');               // 29 again
    await page.keyboard.press('Backspace');
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');                 // 21
    await b.waitForRows(page, dialogueRows(2, [29, 21], 25));
    await page.keyboard.press('Escape');
    assert.equal(await b.endStatus(page), 'ended: key Escape (status 27)');
  },

  // 300 numbers pasted at once, as into a terminal: each shows after its
  // prompt, and the screen ends on the result.
  async paste_of_300_numbers({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['300']);
    const numbers = Array.from({length: 300}, (_, i) => i % 5);
    await b.paste(page, numbers.join('\n') + '\n');
    const shown = await page.evaluate(() => document.querySelectorAll('.xterm-rows > div').length);
    const rows = dialogueRows(300, numbers, 2).slice(-shown);
    await b.waitFor(page, 'the end of the pasted session', (s) => s.rows.join('\n') === rows.join('\n'));
    await page.keyboard.press('Enter');
    assert.equal(await b.endStatus(page), 'ended: key Enter (status 13)');
  },

  // A number's line that wraps, the window made narrower, then wider: each
  // time the line stands whole after its prompt, in the window's width,
  // the rows above it untouched; and the run goes on.
  async resize({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['2']);
    const digits = '0'.repeat(99) + '2';             // octal 2
    await page.keyboard.type(digits);
    const line = PROMPT + digits;
    const laidOut = (cols) => ['Enter max:2', ...line.match(new RegExp(`.{1,${cols}}`, 'g'))];
    // Fitted at load: the line's first row is as wide as the terminal.
    const first = await b.waitFor(page, 'the line', (s) => s.rows.slice(1).join('') === line);
    let before = first.rows[1].length;
    assert.deepEqual(first.rows.slice(0, laidOut(before).length), laidOut(before));
    for (const [width, narrower] of [[500, true], [1100, false]]) {
      await page.setViewportSize({width, height: 700});
      const s = await b.waitFor(page, `the line in a window ${width} pixels wide`, (s) => {
        const cols = s.rows[1].length;
        return (narrower ? cols < before : cols > before) &&
               laidOut(cols).every((r, i) => s.rows[i] === r) && s.rows[laidOut(cols).length] === '';
      });
      before = s.rows[1].length;
    }
    await typeLines(page, ['', '4']);
    await b.waitFor(page, 'the result', (s) => s.rows.includes('Average=3'));
    await page.keyboard.press('b');
    assert.equal(await b.endStatus(page), "ended: key 'b' (status 98)");
  },

  // A number's line taller than the screen, its first rows scrolled off
  // the top: Ctrl-L, and then a narrowing, draw it again from the screen's
  // top row only, so that the terminal's scrollback above still holds the
  // count's row and the line once, from its prompt on.
  async a_line_taller_than_the_screen({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['1']);
    await b.paste(page, '0'.repeat(1000));
    const first = await b.waitFor(page, 'the first digits', (s) => s.rows.join('').endsWith('0'.repeat(1000)));
    const cols = first.rows[1].length;
    const rows = first.rows.length;
    const digits = '0'.repeat((rows + 2) * cols - PROMPT.length - 6) + '2';  // octal 2
    await b.paste(page, digits.slice(1000));
    const line = PROMPT + digits;
    await b.waitFor(page, 'the whole line', (s) => s.rows.join('').endsWith(digits.slice(-2 * cols)));
    const fromTheTop = async (what, cols) => {
      await page.waitForTimeout(300);
      const box = await page.locator('#terminal').boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.wheel(0, -100000);
      const want = ['Enter max:1', ...line.match(new RegExp(`.{1,${cols}}`, 'g'))];
      await b.waitFor(page, what, (s) => s.rows.every((r, i) => r === want[i]));
      await page.mouse.wheel(0, 100000);
    };
    await page.keyboard.press('Control+l');
    await fromTheTop('the scrollback after Ctrl-L', cols);
    await page.setViewportSize({width: 600, height: 700});
    const narrow = await b.waitFor(page, 'the narrower line', (s) => s.rows[s.rows.length - 1].endsWith('2') &&
                                   s.rows[s.rows.length - 2].length < cols);
    await fromTheTop('the scrollback after a narrowing', narrow.rows[narrow.rows.length - 2].length);
    await page.keyboard.press('Enter');
    await b.waitFor(page, 'the result', (s) => s.rows.includes('Average=2'));
    await page.keyboard.press('k');
    assert.equal(await b.endStatus(page), "ended: key 'k' (status 107)");
  },

  // A resize wakes the wait for a key: the line is drawn again for the new
  // width at once, with no key pressed. A tab tells the two apart: the
  // terminal's own reflow keeps the tab's cells and puts the 2 on a row of
  // its own, the line drawn again has the tab reach the row's last column,
  // the 2 there; the redraw starts from the line's first row as the
  // terminal has it (one row above the cursor's), so the prompt shows once
  // and nothing of the reflowed 2 stays below. In the key
  // wait the mean is drawn again as well (the same cells as the reflow,
  // so it is seen in what the terminal is sent).
  async resize_wakes_the_wait({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await page.evaluate(() => {
      const write = Terminal.prototype.write;
      window.sent = [];
      Terminal.prototype.write = function (data, done) {
        window.sent.push(typeof data === 'string' ? data : String.fromCharCode(...data));
        return write.call(this, data, done);
      };
    });
    await typeLines(page, ['1']);
    await page.keyboard.type('1');
    await page.keyboard.press('Tab');
    await page.keyboard.type('2');
    await b.waitFor(page, 'the line', (s) => s.rows[1] === PROMPT + '1       2');
    await page.setViewportSize({width: 210, height: 700});
    await b.waitFor(page, 'the line drawn again, the 2 in the last column',
                    (s) => s.rows[0] === 'Enter max:1' && /^Enter a number :1 +2$/.test(s.rows[1]) &&
                           s.rows[1].length < 25 && s.rows.slice(2).every((r) => r === ''), 3000);
    await page.keyboard.press('Enter');
    await b.waitFor(page, 'the mean', (s) => s.rows.includes('Average=1'));
    await b.waitForStatus(page, 'press a key');
    const before = await page.evaluate(() => window.sent.length);
    await page.setViewportSize({width: 1000, height: 700});
    await page.waitForFunction((n) => window.sent.slice(n).some((w) => w.includes('Average=1')), before,
                               {timeout: 3000}).catch(() => assert.fail('the mean not drawn again after the resize'));
    await page.keyboard.press('k');
    assert.equal(await b.endStatus(page), "ended: key 'k' (status 107)");
  },

  // A resize that comes in the middle of a key's sequence (Escape, then
  // "[D", Left, sent apart) leaves the rest of it the key: the 3 goes
  // before the 2, and no "[D" enters the line.
  async resize_in_a_keys_sequence({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['1']);
    await page.keyboard.type('12');
    const wide = () => document.querySelector('.xterm-screen').getBoundingClientRect().width;
    const was = await page.evaluate(wide);
    await page.keyboard.press('Escape');
    await page.setViewportSize({width: 700, height: 700});
    // The terminal fitted to the window (within the half second a
    // sequence's next byte is awaited), then the rest of the key.
    await page.waitForFunction((w) => document.querySelector('.xterm-screen').getBoundingClientRect().width < w,
                               was, {timeout: 400});
    await page.keyboard.type('[D3');
    await page.keyboard.press('Enter');
    await b.waitForRows(page, dialogueRows(1, [132], 132));
    await page.keyboard.press('k');
    assert.equal(await b.endStatus(page), "ended: key 'k' (status 107)");
  },

  // A count of 0: the report and the abnormal end on the screen, status 3.
  async fault_course({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['0']);
    await b.waitForRows(page, ['Enter max:0', 'Floating point error: Domain.', 'Abnormal program termination', '']);
    assert.equal(await b.endStatus(page), 'ended: floating-point fault (status 3)');
  },

  // Ctrl-C at a number's line ends the run as an interrupt, shown at the
  // line's end with the cursor inside it; in the key wait
  // it is the key 3, and the other final keys give their Linux codes (a
  // key with no character, Alt with a key among them, 0; Escape alone 27,
  // told from Alt by its time), each said in words. Each run after the
  // first starts afresh from the top-left corner of a cleared screen.
  async ctrl_c_and_runs_again({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await page.keyboard.type('12');
    await page.keyboard.press('ArrowLeft');  // ^C shows at the line's end all the same
    await page.keyboard.press('Control+c');
    await b.waitForRows(page, ['Enter max:12^C']);
    assert.equal(await b.endStatus(page), 'interrupted (status 130)');
    const keys = [
      ['Control+c', 'key Ctrl-C (status 3)'],
      ['Enter',     'key Enter (status 13)'],
      ['F1',        'a key with no character (status 0)'],
      ['Alt+x',     'a key with no character (status 0)'],
      ['Escape',    'key Escape (status 27)'],
      ['x',         "key 'x' (status 120)"],
      ['Control+v', 'key Ctrl-V (status 22)'],
      ['Shift+Tab', 'a key with no character (status 0)'],
    ];
    for (const [key, words] of keys) {
      await page.click('#again');
      await b.waitForRows(page, ['Enter max:', '']);
      assert.equal(await page.isVisible('#again'), false, '"Run again" shown while the run runs');
      await typeLines(page, ['-1']);
      await b.waitForRows(page, ['Enter max:-1', 'Average=0']);
      await b.waitForStatus(page, 'press a key');
      // Escape alone answers within about a tenth of a second, however
      // long the page has been open (here several seconds).
      const pressed = Date.now();
      await page.keyboard.press(key);
      assert.equal(await b.endStatus(page), `ended: ${words}`, key);
      if (key === 'Escape') assert.ok(Date.now() - pressed < 1000, `Escape answered after ${Date.now() - pressed} ms`);
    }
  },

  // Text that comes with no key events (dictation, predictive text, a soft
  // keyboard's insertText) and an input method's composition, once
  // committed, reach the line; in the key wait such text is the key.
  async text_without_keys({page}) {
    const cdp = await page.context().newCDPSession(page);
    // Each text is seen on its line before Enter, as a person would: the
    // terminal hands a composition over only once its commit has settled,
    // and an Enter pressed in the same instant as the commit (which no
    // person can) has it hand over nothing and drop the digits.
    const inserted = (t) => page.keyboard.insertText(t);
    const composed = async (t) => {
      for (let i = 1; i <= t.length; ++i) {
        await cdp.send('Input.imeSetComposition', {text: t.slice(0, i), selectionStart: i, selectionEnd: i});
      }
      await cdp.send('Input.insertText', {text: t});
    };
    await b.waitForRows(page, ['Enter max:']);
    for (const [i, [put, text]] of [[inserted, '2'], [composed, '13'], [inserted, '5']].entries()) {
      await put(text);
      await b.waitFor(page, text, (s) => s.rows[i] === (i ? PROMPT : 'Enter max:') + text);
      await page.keyboard.press('Enter');
    }
    await b.waitForRows(page, ['Enter max:2', PROMPT + '13', PROMPT + '5', 'Average=9']);
    await b.waitForStatus(page, 'press a key');
    await inserted('7');
    assert.equal(await b.endStatus(page), "ended: key '7' (status 55)");
  },

  // With a row selected, Ctrl+C, Ctrl+Shift+C and Cmd+C put it on the
  // clipboard and send nothing; Ctrl+V and Ctrl+Shift+V paste into the
  // line (Cmd+V is left to the browser, whose paste key it is on macOS
  // only); the next key after Ctrl+Q enters the line as it is (here
  // Ctrl+C, shown as ^C).
  async copy_and_paste({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['3']);
    await b.waitForRows(page, ['Enter max:3', PROMPT]);
    for (const copy of ['Control+c', 'Control+Shift+C', 'Meta+c']) {
      await page.evaluate(() => navigator.clipboard.writeText(''));
      await page.dblclick('.xterm-screen', {position: {x: 10, y: 8}});
      await page.keyboard.press(copy);
      const got = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(got, 'Enter', copy);
      await page.mouse.click(5, 100);  // the selection dropped
    }
    // An empty clipboard pastes nothing, and the line goes on.
    for (const [paste, text] of [['Control+v', ''], ['Control+v', '12'], ['Control+Shift+V', '34']]) {
      await page.evaluate((t) => navigator.clipboard.writeText(t), text);
      await page.keyboard.press(paste);
      if (text) await page.keyboard.press('Enter');
    }
    await page.keyboard.press('Control+q');
    await page.keyboard.press('Control+c');
    await b.waitForRows(page, ['Enter max:3', PROMPT + '12', PROMPT + '34', PROMPT + '^C']);
    // ^C is no number: the read fails and the mean of 12, 34 and 0 follows.
    await page.keyboard.press('Enter');
    await b.waitFor(page, 'the mean', (s) => s.rows[4] === 'Average=15.333333');
    await page.keyboard.press('z');
    assert.equal(await b.endStatus(page), "ended: key 'z' (status 122)");
  },

  // The keyboard alone: at the end the focus is on "Run again", but the
  // final key itself (held, so that it repeats, then let go) starts no
  // run; a fresh Enter or Space does, and reaches no line of the new run.
  // Shift+Tab leaves the line being typed, which stays as it was.
  async keyboard_alone({page}) {
    for (const [key, words] of [['Enter', 'ended: key Enter (status 13)'], ['Space', 'ended: key Space (status 32)']]) {
      // From the corner: the key that started this run left nothing in it.
      await b.waitForRows(page, ['Enter max:']);
      await typeLines(page, ['-1']);
      await b.waitForRows(page, ['Enter max:-1', 'Average=0']);
      await b.waitForStatus(page, 'press a key');
      await page.keyboard.down(key);
      await b.endStatus(page);
      await page.keyboard.down(key);  // held: repeats
      await page.keyboard.down(key);
      await page.keyboard.up(key);
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await page.textContent('#status'), words);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again', key);
      await page.keyboard.press(key);
      await b.waitForStatus(page, 'type a number, then Enter');
    }
    await page.keyboard.type('5');
    await page.keyboard.press('Shift+Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
    await page.keyboard.type('6');  // typed elsewhere: not in the line
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.type('7');
    await b.waitForRows(page, ['Enter max:57']);
    assert.equal(await page.textContent('#status'), 'type a number, then Enter');
  },

  // Without WebAssembly the page says so, and the console stays quiet.
  async no_webassembly({page}) {
    await b.waitForStatus(page, 'cannot run: this browser has no WebAssembly, which the program needs');
  },

  // Without JavaScript the page says what it needs.
  async no_javascript({page}) {
    assert.match(await page.innerText('main'), /needs\s+JavaScript and WebAssembly/);
    assert.equal(await page.textContent('#status'), '');
  },

  // axe-core's rules find nothing on the page: at a prompt, in the key
  // wait, and at the end with its button. (Its rule for a level-one
  // heading takes the terminal filling the window for a modal and lets it
  // pass: a reader's outline finds the heading.)
  async accessibility({page}) {
    assert.equal(await page.getByRole('heading', {level: 1}).count(), 1);
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    await page.evaluate(axe);
    const check = async (when) => {
      const found = await page.evaluate(async () => (await window.axe.run()).violations
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      assert.deepEqual(found, [], when);
    };
    await b.waitForRows(page, ['Enter max:']);
    await check('at a prompt');
    await typeLines(page, ['2', '1', '2']);
    await b.waitForStatus(page, 'press a key');
    await check('in the key wait');
    await page.keyboard.press('q');
    await b.endStatus(page);
    await check('at the end');
  },
};

// Opened on a desktop and on a phone (touch, then turned and back): the
// terminal fills its box from the start and after each turn (its rows and
// columns within a cell of it); a long line typed scrolls nothing
// sideways, and the cursor and the status line stay in sight.
const VIEWPORTS = {
  desktop: {viewport: {width: 1280, height: 800}, turns: []},
  phone: {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true,
          turns: [{width: 844, height: 390}, {width: 390, height: 844}]},
};
async function isFitted(page, where) {
  await page.waitForFunction(() => {
    const box = document.getElementById('terminal').getBoundingClientRect();
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    const cell = rows[0].getBoundingClientRect().height;
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const down = box.height - 8 - rows.length * cell, across = box.width - 8 - screen.width;
    return down >= 0 && down < cell && across >= 0 && across < 2 * cell;  // a scroll bar's room across
  }, null, {timeout: 5000}).catch(() => assert.fail(`the terminal is not fitted in ${where}`));
}
for (const [name, {turns, ...options}] of Object.entries(VIEWPORTS)) {
  CASES[`fitted_${name}`] = async function ({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await isFitted(page, JSON.stringify(options.viewport));
    for (const turn of turns) {
      await page.setViewportSize(turn);
      await isFitted(page, JSON.stringify(turn));
    }
    await page.keyboard.type('1'.repeat(150));
    await b.waitFor(page, 'the long line', (s) => s.rows.join('').endsWith('1'.repeat(150)));
    const seen = await page.evaluate(() => {
      const cursor = document.querySelector('.xterm-cursor').getBoundingClientRect();
      const end = document.getElementById('end').getBoundingClientRect();
      return {wide: document.documentElement.scrollWidth, scrollX, scrollY,
              cursor: cursor.right <= innerWidth && cursor.bottom <= end.top, status: end.bottom <= innerHeight};
    });
    const {width} = options.viewport;
    assert.deepEqual(seen, {wide: width, scrollX: 0, scrollY: 0, cursor: true, status: true});
  };
}

// In the page before its scripts: each text the status line is given, in
// order, kept in window.statuses (from each change's own record, so that
// one that stood only within a task counts too).
function recordStatuses() {
  window.statuses = [];
  new MutationObserver((changes) => {
    for (const c of changes) {
      if (c.target.id !== 'status') continue;
      for (const n of c.addedNodes) {
        if (window.statuses[window.statuses.length - 1] !== n.textContent) window.statuses.push(n.textContent);
      }
    }
  }).observe(document, {childList: true, subtree: true});
}

// Each case's browser, where it is not the default one.
const OPTIONS = {
  typical_run: {before: recordStatuses},
  ...Object.fromEntries(Object.entries(VIEWPORTS).map(([n, {turns, ...o}]) => [`fitted_${n}`, o])),
  copy_and_paste: {permissions: ['clipboard-read', 'clipboard-write']},
  no_webassembly: {before: () => delete window.WebAssembly},
  no_javascript: {javaScriptEnabled: false},
};

// Each case runs served; those here also from the file itself.
const FROM_FILE = ['typical_run', 'fault_course', 'no_javascript'];

function ids() {
  return [...Object.keys(CASES).map((c) => `served.${c}`), ...FROM_FILE.map((c) => `file.${c}`)];
}

async function main() {
  const [dir, which] = process.argv.slice(2);
  if (which === '--list') {
    console.log(ids().join('\n'));
    return 0;
  }
  const [how, name] = which.split('.');
  if (!CASES[name] || !ids().includes(which)) throw new Error(`no case ${which}`);
  const why = b.cannotRun();
  if (why) {
    if (b.UNDER_CI) throw new Error(`${why}, and CI needs this test to run`);
    console.log(`skipped: ${why}`);
    return 0;
  }
  const opened = await b.openPage(dir, how, OPTIONS[name]);
  try {
    await CASES[name](opened);
    assert.deepEqual(opened.messages, [], 'the browser\'s console');
  } finally {
    await opened.close();
  }
  console.log(`${which}: passed`);
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e.stack || e);
  process.exit(1);
});
