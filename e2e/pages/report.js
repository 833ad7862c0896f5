// Sends a JSON value back to the test under a name.
function report(name, value) {
  return fetch('/report/' + name, { method: 'POST', body: JSON.stringify(value) });
}

// The name of a page-bridge command that every page in the window `main` of
// the local origin may call.
const NAME_COMMAND = 'plugin:app|name';
