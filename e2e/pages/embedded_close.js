// An initialization script for the embedded page in the window `main`: it
// asks the page bridge to close the page's own window.
(() => {
  if (location.protocol !== 'korvane:' || window !== window.top) return;
  window.__WEBSHELL_IPC__('plugin:window|close');
})();
