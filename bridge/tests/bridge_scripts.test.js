// The page-bridge scripts in a jsdom page: the prelude over a fake backend,
// then the core, clipboard and window-state scripts, as the shell injects them.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const { JSDOM } = require("jsdom");

const read = (name) => fs.readFileSync(path.join(__dirname, "..", name), "utf8");
const PRELUDE = read("prelude.js");
const CORE = read("core.js");
const CLIPBOARD = read("clipboard.js");
const WINDOW_STATE = read("window_state.js");

// The prelude as the shell fills it in: posts go to window.__post, a fake
// backend that records each message and answers with `answer(message)`.
function prelude(windowLabel) {
  const fills = {
    __WEBSHELL_POST__: "(message) => window.__post(message)",
    __WEBSHELL_KEY__: JSON.stringify("secret"),
    __WEBSHELL_WINDOW_LABEL__: JSON.stringify(windowLabel),
    __WEBSHELL_WEBVIEW_LABEL__: JSON.stringify(windowLabel),
  };
  return PRELUDE.replace(/__WEBSHELL_(POST|KEY|WINDOW_LABEL|WEBVIEW_LABEL)__/g, (m) => fills[m]);
}

function page(scripts, answer = () => ({ ok: true, value: null })) {
  const dom = new JSDOM("<!DOCTYPE html>", { url: "https://www.youtube.com/", runScripts: "outside-only" });
  const sent = [];
  dom.window.__post = (text) => {
    const message = JSON.parse(text);
    sent.push(message);
    return Promise.resolve(JSON.stringify(answer(message)));
  };
  for (const script of scripts) {
    dom.window.eval(script);
  }
  return { window: dom.window, sent };
}

test("invoke posts the key, command and arguments and resolves with the answer", async () => {
  const { window, sent } = page([prelude("main"), CORE], () => ({ ok: true, value: 42 }));
  assert.equal(await window.__WEBSHELL__.core.invoke("plugin:app|name", { a: 1 }), 42);
  assert.deepEqual(sent, [{ key: "secret", cmd: "plugin:app|name", args: { a: 1 } }]);
});

test("a refused call rejects with the shell's text", async () => {
  const { window } = page([prelude("main"), CORE], (m) => ({
    ok: false,
    value: `Command ${m.cmd} not allowed by ACL`,
  }));
  await assert.rejects(
    window.__WEBSHELL__.window.getCurrentWindow().isFullscreen(),
    (error) => error === "Command plugin:window|is_fullscreen not allowed by ACL",
  );
});

test("the current window carries its label into every window command", async () => {
  const { window, sent } = page([prelude("main"), CORE], (m) => ({
    ok: true,
    value: m.cmd === "plugin:window|is_fullscreen" ? true : null,
  }));
  const current = window.__WEBSHELL__.window.getCurrentWindow();
  assert.equal(current.label, "main");
  assert.equal(await current.isFullscreen(), true);
  await current.setFullscreen(false);
  await current.setSize({ width: 800, height: 600 });
  assert.deepEqual(sent.map((m) => [m.cmd, m.args]), [
    ["plugin:window|is_fullscreen", { label: "main" }],
    ["plugin:window|set_fullscreen", { label: "main", value: false }],
    ["plugin:window|set_size", { label: "main", value: { width: 800, height: 600 } }],
  ]);
});

test("the transport and the global object cannot be replaced by the page", () => {
  const { window } = page([prelude("main"), CORE]);
  const bridge = window.__WEBSHELL__;
  const ipc = window.__WEBSHELL_IPC__;
  window.eval("window.__WEBSHELL__ = {}; window.__WEBSHELL_IPC__ = () => {};");
  window.eval(CORE);
  assert.equal(window.__WEBSHELL__, bridge);
  assert.equal(window.__WEBSHELL_IPC__, ipc);
});

test("without the transport, calls reject instead of throwing", async () => {
  const { window } = page([CORE]);
  await assert.rejects(window.__WEBSHELL__.core.invoke("plugin:app|name"));
});

test("the facility scripts do nothing without the global object", () => {
  const { window } = page([prelude("main"), CLIPBOARD, WINDOW_STATE]);
  assert.equal(window.__WEBSHELL__, undefined);
});

test("the facility scripts add their modules to the global object", async () => {
  const { window, sent } = page([prelude("main"), CORE, CLIPBOARD, WINDOW_STATE], (m) => ({
    ok: true,
    value: m.cmd === "plugin:window-state|filename" ? ".window-state.json" : null,
  }));
  const { clipboardManager, windowState } = window.__WEBSHELL__;
  await clipboardManager.writeText("https://www.youtube.com/");
  await windowState.saveWindowState();
  await windowState.saveWindowState(windowState.StateFlags.SIZE | windowState.StateFlags.POSITION);
  await windowState.restoreState("main");
  assert.equal(await windowState.filename(), ".window-state.json");
  assert.deepEqual(sent.map((m) => [m.cmd, m.args]), [
    ["plugin:clipboard-manager|write_text", { text: "https://www.youtube.com/" }],
    ["plugin:window-state|save_window_state", {}],
    ["plugin:window-state|save_window_state", { flags: 3 }],
    ["plugin:window-state|restore_state", { label: "main" }],
    ["plugin:window-state|filename", {}],
  ]);
});
