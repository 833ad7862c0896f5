// Sends a JSON value back to the test under a name. Reports reach the test
// in the order they are made.
let reports = Promise.resolve();
function report(name, value) {
  const body = JSON.stringify(value);
  reports = reports.then(() => fetch('/report/' + name, { method: 'POST', body }));
  return reports;
}

// The name of a page-bridge command that every page in the window `main` of
// the local origin may call.
const NAME_COMMAND = 'plugin:app|name';
