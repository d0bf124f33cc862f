// SPDX-License-Identifier: MIT
// The page in Chromium: the dialogue from the terminal's top-left corner,
// the line edited as on a Linux terminal, a paste, a resize, the fault
// course, the final key's status and a run again, served and as a file.
// Usage: node page_test.js DIR (--list | CASE), DIR holding the built page.
// A case that cannot run here says "skipped: why" (and fails under CI).
'use strict';

const assert = require('assert/strict');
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
  // top-left corner (as drawn, and as a screen reader reads it), the cursor
  // after the mean, the key's code as status, and no request beyond the
  // page's own files. The policy is in force and refuses only the
  // terminal's own <style> elements, whose rules the page applies as style
  // sheets of its own: the cursor still shows.
  async typical_run({page, requests, base}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['3', '10', '20', '30']);
    const s = await b.waitForRows(page, dialogueRows(3, [10, 20, 30], 20));
    assert.deepEqual(s.cursor, {row: 4, col: 'Average=20'.length});
    // The same rows as a screen reader gets them.
    await page.waitForFunction((want) => {
      const rows = [...document.querySelectorAll('.xterm-accessibility-tree > div')];
      return want.every((w, i) => rows[i] && rows[i].textContent.replace(/\u00a0/g, ' ').trimEnd() === w);
    }, dialogueRows(3, [10, 20, 30], 20), {timeout: 5000});
    assert.equal(await page.textContent('#status'), 'running');
    await page.keyboard.press('a');
    assert.equal(await b.endStatus(page), 'status 97');
    assert.deepEqual([...new Set(requests)].sort(), b.PAGE_FILES.map((f) => base + f).sort());
    assert.deepEqual([...new Set(await page.evaluate(() => window.refused))], ['style-src-elem']);
    const cursor = await page.evaluate(
        () => getComputedStyle(document.querySelector('.xterm-cursor')).backgroundColor);
    assert.notEqual(cursor, 'rgba(0, 0, 0, 0)', 'the cursor has no colour: the terminal\'s styles are missing');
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
    assert.equal(await b.endStatus(page), 'status 27');
  },

  // 300 numbers pasted at once, as into a terminal: each shows after its
  // prompt, and the screen ends on the result.
  async paste_of_300_numbers({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['300']);
    const numbers = Array.from({length: 300}, (_, i) => i % 5);
    await b.paste(page, numbers.join('\n') + '\n');
    const rows = dialogueRows(300, numbers, 2).slice(-25);
    await b.waitFor(page, 'the end of the pasted session', (s) => s.rows.join('\n') === rows.join('\n'));
    await page.keyboard.press('Enter');
    assert.equal(await b.endStatus(page), 'status 13');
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
    await b.waitForRows(page, laidOut(80));
    let before = 80;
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
    assert.equal(await b.endStatus(page), 'status 98');
  },

  // A count of 0: the report and the abnormal end on the screen, status 3.
  async fault_course({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await typeLines(page, ['0']);
    await b.waitForRows(page, ['Enter max:0', 'Floating point error: Domain.', 'Abnormal program termination', '']);
    assert.equal(await b.endStatus(page), 'status 3');
  },

  // Ctrl-C at a number's line ends the run as an interrupt; in the key wait
  // it is the key 3, and the other final keys give their Linux codes (a
  // key with no character, Alt with a key among them, 0; Escape alone 27,
  // told from Alt by its time). Each run after the first starts afresh
  // from the top-left corner of a cleared screen.
  async ctrl_c_and_runs_again({page}) {
    await b.waitForRows(page, ['Enter max:']);
    await page.keyboard.type('12');
    await page.keyboard.press('Control+c');
    await b.waitForRows(page, ['Enter max:12^C']);
    assert.equal(await b.endStatus(page), 'status 130');
    const keys = [['Control+c', 3], ['Enter', 13], ['F1', 0], ['Alt+x', 0], ['Escape', 27], ['x', 120]];
    for (const [key, status] of keys) {
      await page.click('#again');
      await b.waitForRows(page, ['Enter max:', '']);
      await typeLines(page, ['-1']);
      await b.waitForRows(page, ['Enter max:-1', 'Average=0']);
      await page.keyboard.press(key);
      assert.equal(await b.endStatus(page), `status ${status}`, key);
    }
  },
};

// Each case runs served; those here also from the file itself.
const FROM_FILE = ['typical_run', 'fault_course'];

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
  const opened = await b.openPage(dir, how);
  try {
    await CASES[name](opened);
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
