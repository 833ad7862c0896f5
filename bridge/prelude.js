// Defined first in every page: window.__WEBSHELL_IPC__(cmd, args), the one
// function through which the core script reaches the shell. The shell fills
// in the four placeholders: the backend's post function (message text in,
// promise of the reply out), the process's page-bridge key and the labels of
// the page's window and web view.
(() => {
  const post = __WEBSHELL_POST__;
  const key = __WEBSHELL_KEY__;
  const ipc = (cmd, args) =>
    Promise.resolve(post(JSON.stringify({ key, cmd, args: args === undefined ? {} : args }))).then(
      (reply) => (typeof reply === "string" ? JSON.parse(reply) : reply),
    );
  Object.defineProperty(ipc, "windowLabel", { value: __WEBSHELL_WINDOW_LABEL__ });
  Object.defineProperty(ipc, "webviewLabel", { value: __WEBSHELL_WEBVIEW_LABEL__ });
  Object.defineProperty(window, "__WEBSHELL_IPC__", { value: Object.freeze(ipc) });
})();
