// The page's end of the page-bridge transport, in the page's own world: a
// function that takes a message text and returns a promise of the reply
// text. It hands the message to the transport script of the isolated world
// through window events whose details are plain texts, since objects do not
// cross worlds. Messages sent before the transport listens wait for it.
(function () {
  var REQUEST = 'korvane-bridge-request';
  var REPLY = 'korvane-bridge-reply';
  var READY = 'korvane-bridge-ready';
  var dispatch = EventTarget.prototype.dispatchEvent;
  var pending = new Map();
  var waiting = [];
  var next = 0;

  function send(detail) {
    var event = new CustomEvent(REQUEST, { detail: detail, cancelable: true });
    // The transport cancels every request it takes.
    if (dispatch.call(window, event)) waiting.push(detail);
  }

  window.addEventListener(READY, function () {
    var queued = waiting;
    waiting = [];
    queued.forEach(send);
  });

  window.addEventListener(REPLY, function (event) {
    var reply;
    try {
      reply = JSON.parse(event.detail);
    } catch (_) {
      return;
    }
    var call = pending.get(reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (typeof reply.text === 'string') {
      call.resolve(reply.text);
    } else {
      call.reject(new Error(String(reply.error)));
    }
  });

  return function (message) {
    return new Promise(function (resolve, reject) {
      var id = ++next;
      pending.set(id, { resolve: resolve, reject: reject });
      send(JSON.stringify({ id: id, message: message }));
    });
  };
})()
