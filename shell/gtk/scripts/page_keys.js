// Space and the arrow keys cannot be menu accelerators: the web view reports
// them handled whenever it scrolls with them. In an isolated world of the top
// frame, this listener sends such a key to the menu once the key's dispatch
// is over, and only when a key was really typed (not dispatched by a page
// script), the page did not take it, no modifier was held and the key was
// not typed into something editable; nor, for Space, on a button, a link or
// a select, which Space works.
(function () {
  var KEYS = {
    ' ': 'Space',
    ArrowUp: 'Up',
    ArrowDown: 'Down',
    ArrowLeft: 'Left',
    ArrowRight: 'Right',
  };

  function editable(target) {
    if (target.isContentEditable) return true;
    var tag = target.tagName;
    return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
  }

  function worksWithSpace(target) {
    var tag = target.tagName;
    return tag === 'BUTTON' || (tag === 'A' && target.hasAttribute('href'));
  }

  function takenByTarget(key, target) {
    if (!target || target.nodeType !== 1) return false;
    return editable(target) || (key === 'Space' && worksWithSpace(target));
  }

  window.addEventListener('keydown', function (event) {
    var key = KEYS[event.key];
    if (!key || !event.isTrusted) return;
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    if (takenByTarget(key, event.target)) return;
    // Listeners that run after this one may still cancel the event.
    setTimeout(function () {
      if (!event.defaultPrevented) window.webkit.messageHandlers.korvaneKey.postMessage(key);
    }, 0);
  });
})();
