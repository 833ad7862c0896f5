// Arrow keys cannot be menu accelerators: the web view reports them handled
// (it scrolls). In an isolated world of the top frame, this listener sends
// an arrow key to the menu once the key's dispatch is over, and only when
// the page did not take it, no modifier was held and the key was not typed
// into something editable.
(function () {
  var ARROWS = { ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right' };

  function editable(target) {
    if (!target || target.nodeType !== 1) return false;
    if (target.isContentEditable) return true;
    var tag = target.tagName;
    return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
  }

  window.addEventListener('keydown', function (event) {
    var key = ARROWS[event.key];
    if (!key || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    if (editable(event.target)) return;
    // Listeners that run after this one may still cancel the event.
    setTimeout(function () {
      if (!event.defaultPrevented) window.webkit.messageHandlers.korvaneKey.postMessage(key);
    }, 0);
  });
})();
