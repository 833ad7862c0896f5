// The page bridge's core script: defines window.__WEBSHELL__ over the
// transport function window.__WEBSHELL_IPC__(cmd, args) that the shell
// defines first in every page. invoke resolves with the command's answer and
// rejects with the shell's error text.
(() => {
  if (window.__WEBSHELL__) {
    return;
  }
  const ipc = window.__WEBSHELL_IPC__;

  function invoke(cmd, args = {}) {
    if (typeof ipc !== "function") {
      return Promise.reject("the page bridge is not available");
    }
    return ipc(cmd, args).then((reply) => {
      if (reply && reply.ok === true) {
        return reply.value;
      }
      throw reply ? reply.value : "the page bridge gave no answer";
    });
  }

  class Window {
    constructor(label) {
      this.label = label;
    }
  }

  // Window methods: [method name, command, how the argument is passed].
  const WINDOW_COMMANDS = [
    ["isFullscreen", "is_fullscreen"],
    ["setFullscreen", "set_fullscreen", "value"],
    ["isAlwaysOnTop", "is_always_on_top"],
    ["setAlwaysOnTop", "set_always_on_top", "value"],
    ["isMaximized", "is_maximized"],
    ["maximize", "maximize"],
    ["unmaximize", "unmaximize"],
    ["toggleMaximize", "toggle_maximize"],
    ["isMinimized", "is_minimized"],
    ["minimize", "minimize"],
    ["unminimize", "unminimize"],
    ["isVisible", "is_visible"],
    ["show", "show"],
    ["hide", "hide"],
    ["isDecorated", "is_decorated"],
    ["setDecorations", "set_decorations", "value"],
    ["isResizable", "is_resizable"],
    ["setResizable", "set_resizable", "value"],
    ["isFocused", "is_focused"],
    ["setFocus", "set_focus"],
    ["title", "title"],
    ["setTitle", "set_title", "value"],
    ["theme", "theme"],
    ["innerSize", "inner_size"],
    ["outerSize", "outer_size"],
    ["innerPosition", "inner_position"],
    ["outerPosition", "outer_position"],
    ["scaleFactor", "scale_factor"],
    ["setSize", "set_size", "value"],
    ["setPosition", "set_position", "value"],
    ["currentMonitor", "current_monitor"],
    ["primaryMonitor", "primary_monitor"],
    ["availableMonitors", "available_monitors"],
    ["close", "close"],
    ["destroy", "destroy"],
  ];
  for (const [method, command, argument] of WINDOW_COMMANDS) {
    Object.defineProperty(Window.prototype, method, {
      value: function (value) {
        const args = { label: this.label };
        if (argument) {
          args[argument] = value;
        }
        return invoke(`plugin:window|${command}`, args);
      },
    });
  }

  const ownLabel = typeof ipc === "function" ? ipc.windowLabel : undefined;
  const bridge = {};
  const modules = {
    core: { invoke },
    window: {
      Window,
      getCurrentWindow: () => new Window(ownLabel),
      getAllWindows: () =>
        invoke("plugin:window|get_all_windows").then((labels) => labels.map((l) => new Window(l))),
    },
    webview: {
      getAllWebviews: () => invoke("plugin:webview|get_all_webviews"),
      setZoom: (value) => invoke("plugin:webview|set_webview_zoom", { value }),
    },
    app: {
      getName: () => invoke("plugin:app|name"),
      getVersion: () => invoke("plugin:app|version"),
      getIdentifier: () => invoke("plugin:app|identifier"),
      getWebshellVersion: () => invoke("plugin:app|webshell_version"),
    },
  };
  for (const [name, module] of Object.entries(modules)) {
    Object.defineProperty(bridge, name, { value: Object.freeze(module), enumerable: true });
  }
  Object.defineProperty(window, "__WEBSHELL__", { value: bridge });
})();
