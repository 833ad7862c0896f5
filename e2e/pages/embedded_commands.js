// An initialization script for the embedded page in the window `main`: it
// calls commands that the page may call there, and one that it may not, and
// reports the replies by navigating to the test's server (REPORT_URL is put
// in front of this text by the test).
(() => {
  if (location.protocol !== 'korvane:' || window !== window.top) return;
  const ipc = window.__WEBSHELL_IPC__;
  Promise.all([
    ipc('plugin:window|set_fullscreen', { value: true }),
    ipc('plugin:clipboard-manager|write_text', { text: 'written by the page' }),
    ipc('plugin:clipboard-manager|read_text'),
  ]).then((replies) => {
    location.replace(REPORT_URL + '?value=' + encodeURIComponent(JSON.stringify(replies)));
  });
})();
