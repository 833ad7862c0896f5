// The window-state facility's page script: adds __WEBSHELL__.windowState.
(() => {
  const bridge = window.__WEBSHELL__;
  if (!bridge || bridge.windowState) {
    return;
  }
  const { invoke } = bridge.core;
  // Flags select what to save or restore; leave them out for the facility's own.
  const StateFlags = Object.freeze({
    SIZE: 1,
    POSITION: 2,
    MAXIMIZED: 4,
    VISIBLE: 8,
    DECORATIONS: 16,
    FULLSCREEN: 32,
    ALL: 63,
  });
  const withFlags = (args, flags) => (flags === undefined ? args : { ...args, flags });
  Object.defineProperty(bridge, "windowState", {
    value: Object.freeze({
      StateFlags,
      saveWindowState: (flags) => invoke("plugin:window-state|save_window_state", withFlags({}, flags)),
      restoreState: (label, flags) =>
        invoke("plugin:window-state|restore_state", withFlags({ label }, flags)),
      filename: () => invoke("plugin:window-state|filename"),
    }),
    enumerable: true,
  });
})();
