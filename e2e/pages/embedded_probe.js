// An initialization script for the embedded page, whose security policy lets
// it reach no other site. The top-level page asks for the application's name
// and puts a sandboxed frame (an origin of its own) inside itself, which asks
// the same; it then reports both answers by navigating to the test's server
// (REPORT_URL is put in front of this text by the test). In a frame, the
// embedded page hands its answer to the page around it.
(() => {
  if (location.protocol !== 'korvane:') return;
  const ask = () => window.__WEBSHELL_IPC__('plugin:app|name');
  if (window !== window.top) {
    ask().then((reply) => window.parent.postMessage(reply, '*'));
    return;
  }
  const frame = new Promise((resolve) =>
    window.addEventListener('message', (event) => resolve(event.data)),
  );
  document.addEventListener('DOMContentLoaded', () => {
    const sandboxed = document.createElement('iframe');
    sandboxed.sandbox = 'allow-scripts';
    sandboxed.srcdoc =
      '<script>window.__WEBSHELL_IPC__("plugin:app|name")' +
      '.then((reply) => window.parent.postMessage(reply, "*"));</' +
      'script>';
    document.body.append(sandboxed);
  });
  Promise.all([ask(), frame]).then(([top, frame]) => {
    const value = JSON.stringify({ top, frame });
    location.replace(REPORT_URL + '?value=' + encodeURIComponent(value));
  });
})();
