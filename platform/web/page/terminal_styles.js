// SPDX-License-Identifier: MIT
// The terminal's own style rules reach the page without an inline style:
// the terminal writes them into <style> elements it appends, which the
// page's policy would refuse (one error in the console each time). Such an
// element is kept out of the document instead, and its text is taken over
// as a constructed style sheet (script-made, which the policy allows),
// followed as the terminal rewrites it and dropped when it is removed. The
// style attributes it sets (a selected cell's colours) go through the
// element's style object instead, which the policy allows as well.
'use strict';

function averageAdoptTerminalStyles() {
  var appendChild = Node.prototype.appendChild;
  var remove = Element.prototype.remove;
  var setAttribute = Element.prototype.setAttribute;
  var sheets = new Map();  // each kept-out element's sheet

  function follow(el) {
    var sheet = new CSSStyleSheet();
    sheets.set(el, sheet);
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
    var copy = function () {
      sheet.replaceSync(el.textContent);
    };
    copy();
    new MutationObserver(copy).observe(el, {subtree: true, childList: true, characterData: true});
  }

  Node.prototype.appendChild = function (child) {
    if (!(child instanceof HTMLStyleElement)) return appendChild.call(this, child);
    if (!sheets.has(child)) follow(child);
    return child;
  };
  Element.prototype.setAttribute = function (name, value) {
    if (String(name).toLowerCase() !== 'style') return setAttribute.call(this, name, value);
    this.style.cssText = value;
  };
  Element.prototype.remove = function () {
    var sheet = sheets.get(this);
    if (!sheet) return remove.call(this);
    sheets.delete(this);
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (s) {
      return s !== sheet;
    });
  };
}
