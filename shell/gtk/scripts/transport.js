// The native end of the page-bridge transport, in an isolated world of every
// frame, so that the page's own content-security policy does not apply to
// its requests. It takes each request of the page's world, posts the call to
// the ipc scheme (command in the path, page-bridge key in a header,
// arguments as the JSON body) and hands the reply text back. A call that the
// shell answers with anything other than 200 gets no reply at all.
(function () {
  var REQUEST = 'korvane-bridge-request';
  var REPLY = 'korvane-bridge-reply';
  var READY = 'korvane-bridge-ready';

  function reply(id, fields) {
    fields.id = id;
    window.dispatchEvent(new CustomEvent(REPLY, { detail: JSON.stringify(fields) }));
  }

  window.addEventListener(REQUEST, function (event) {
    event.preventDefault();
    var request;
    var message;
    try {
      request = JSON.parse(event.detail);
      message = JSON.parse(request.message);
    } catch (_) {
      return;
    }
    var args = message.args === undefined ? {} : message.args;
    fetch('ipc://localhost/' + encodeURIComponent(String(message.cmd)), {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        'Korvane-Bridge-Key': String(message.key),
      },
      body: JSON.stringify(args),
    }).then(
      function (response) {
        if (response.status !== 200) return;
        return response.text().then(function (text) {
          reply(request.id, { text: text });
        });
      },
      function (error) {
        reply(request.id, { error: 'page-bridge transport failed: ' + error });
      },
    );
  });

  window.dispatchEvent(new CustomEvent(READY));
})();
