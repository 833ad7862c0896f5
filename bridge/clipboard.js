// The clipboard facility's page script: adds __WEBSHELL__.clipboardManager.
(() => {
  const bridge = window.__WEBSHELL__;
  if (!bridge || bridge.clipboardManager) {
    return;
  }
  const { invoke } = bridge.core;
  Object.defineProperty(bridge, "clipboardManager", {
    value: Object.freeze({
      writeText: (text) => invoke("plugin:clipboard-manager|write_text", { text: String(text) }),
      readText: () => invoke("plugin:clipboard-manager|read_text"),
    }),
    enumerable: true,
  });
})();
