"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { readScript, openPage, settle } = require("./page_dom.js");

const FULLSCREEN_SCRIPT = readScript("fullscreen.js");
const SITE = "https://www.youtube.com/watch?v=abc";
const PLAYER = `
  <div class="html5-video-player">
    <button class="ytp-fullscreen-button"><svg><path class="icon"></path></svg></button>
  </div>
  <input name="search_query"><textarea></textarea><div contenteditable="true" id="editable"></div>`;

// A stand-in for the page bridge's window object that records its calls.
function fakeBridge({ fullscreen = false, failIs = null, failSet = null } = {}) {
  const calls = [];
  const currentWindow = {
    isFullscreen: async () => {
      calls.push("isFullscreen");
      if (failIs) throw failIs;
      return fullscreen;
    },
    setFullscreen: async (value) => {
      calls.push(`setFullscreen(${value})`);
      if (failSet) throw failSet;
      fullscreen = value;
    },
  };
  return { calls, bridge: { window: { getCurrentWindow: () => currentWindow } } };
}

function openPlayerPage({ url = SITE, body = PLAYER, ...bridgeOptions } = {}) {
  const { calls, bridge } = fakeBridge(bridgeOptions);
  const page = openPage(FULLSCREEN_SCRIPT, { url, body, bridge });
  page.bridgeCalls = calls;
  page.playerClicks = 0;
  const button = page.document.querySelector(".ytp-fullscreen-button");
  if (button) {
    button.addEventListener("click", () => (page.playerClicks += 1));
  }
  page.player = () => page.document.querySelector(".html5-video-player");
  page.pageKeyDowns = 0;
  page.document.addEventListener("keydown", () => (page.pageKeyDowns += 1));
  return page;
}

function click(page, selector) {
  const event = new page.window.MouseEvent("click", { bubbles: true, cancelable: true });
  page.document.querySelector(selector).dispatchEvent(event);
  return event;
}

function keyDown(page, selector, key, modifiers = {}) {
  const event = new page.window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...modifiers });
  page.document.querySelector(selector).dispatchEvent(event);
  return event;
}

test("a click inside the fullscreen button toggles the native window instead of the player", async () => {
  const page = openPlayerPage();
  const event = click(page, ".ytp-fullscreen-button .icon");
  assert.equal(event.defaultPrevented, true);
  assert.equal(page.playerClicks, 0);
  await settle();
  assert.deepEqual(page.bridgeCalls, ["isFullscreen", "setFullscreen(true)"]);
  assert.equal(page.player().classList.contains("ytp-fullscreen"), true);

  click(page, ".ytp-fullscreen-button");
  await settle();
  assert.deepEqual(page.bridgeCalls.slice(2), ["isFullscreen", "setFullscreen(false)"]);
  assert.equal(page.player().classList.contains("ytp-fullscreen"), false);
  assert.deepEqual(page.consoleErrors, []);
});

test("other clicks are left to the page", async () => {
  const page = openPlayerPage();
  const event = click(page, ".html5-video-player");
  await settle();
  assert.equal(event.defaultPrevented, false);
  assert.deepEqual(page.bridgeCalls, []);
});

test("a fullscreen button outside any player is still caught", async () => {
  const page = openPlayerPage({ body: `<button class="ytp-fullscreen-button">F</button>` });
  const event = click(page, ".ytp-fullscreen-button");
  await settle();
  assert.equal(event.defaultPrevented, true);
  assert.deepEqual(page.bridgeCalls, ["isFullscreen", "setFullscreen(true)"]);
});

test("the F key", async (t) => {
  const cases = [
    { name: "lower case on the page", target: "body", key: "f", toggles: true },
    { name: "with Shift", target: "body", key: "F", modifiers: { shiftKey: true }, toggles: true },
    { name: "with Control and Meta", target: "body", key: "f", modifiers: { ctrlKey: true, metaKey: true }, toggles: true },
    { name: "in an editable element", target: "#editable", key: "f", toggles: true },
    { name: "another key", target: "body", key: "g", toggles: false },
    { name: "in the search box", target: "input", key: "f", toggles: false },
    { name: "in a text area", target: "textarea", key: "F", toggles: false },
    { name: "without a player", target: "body", key: "f", body: "<p>no player</p>", toggles: false },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = openPlayerPage(c.body === undefined ? {} : { body: c.body });
      const event = keyDown(page, c.target, c.key, c.modifiers);
      await settle();
      assert.equal(event.defaultPrevented, c.toggles);
      assert.equal(page.pageKeyDowns, c.toggles ? 0 : 1);
      assert.deepEqual(page.bridgeCalls, c.toggles ? ["isFullscreen", "setFullscreen(true)"] : []);
    });
  }
});

test("a failing bridge call ends in one console message and changes nothing", async (t) => {
  const refused = new Error("Command plugin:window|set_fullscreen not allowed by ACL");
  const cases = [
    { name: "no page bridge", bridge: null, calls: [] },
    { name: "reading the state fails", failIs: refused, calls: ["isFullscreen"] },
    { name: "setting the state fails", failSet: refused, calls: ["isFullscreen", "setFullscreen(true)"] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = openPlayerPage(c);
      if (c.bridge === null) {
        delete page.window.__WEBSHELL__;
      }
      const event = click(page, ".ytp-fullscreen-button");
      await settle();
      assert.equal(event.defaultPrevented, true);
      assert.deepEqual(page.bridgeCalls, c.calls);
      assert.equal(page.player().classList.contains("ytp-fullscreen"), false);
      assert.equal(page.consoleErrors.length, 1);
      const [message, error] = page.consoleErrors[0];
      assert.equal(message, "Fullscreen toggle failed:");
      if (c.bridge !== null) {
        assert.equal(error, refused);
      }
    });
  }
});

test("through the shell's page bridge, the calls name the window and the refusal reaches the console", async () => {
  const coreScript = fs.readFileSync(path.join(__dirname, "..", "..", "bridge", "core.js"), "utf8");
  const calls = [];
  let reply = (cmd) => ({ ok: true, value: cmd === "plugin:window|is_fullscreen" ? false : null });
  const page = openPage(FULLSCREEN_SCRIPT, {
    url: SITE,
    body: PLAYER,
    prepare: (window) => {
      const ipc = (cmd, args) => {
        calls.push([cmd, args]);
        return Promise.resolve(reply(cmd));
      };
      ipc.windowLabel = "main";
      window.__WEBSHELL_IPC__ = ipc;
      window.eval(coreScript);
    },
  });

  click(page, ".ytp-fullscreen-button");
  await settle();
  assert.deepEqual(JSON.parse(JSON.stringify(calls)), [
    ["plugin:window|is_fullscreen", { label: "main" }],
    ["plugin:window|set_fullscreen", { label: "main", value: true }],
  ]);
  assert.equal(page.document.querySelector(".html5-video-player").classList.contains("ytp-fullscreen"), true);

  const refusal = "Command plugin:window|is_fullscreen not allowed by ACL";
  reply = () => ({ ok: false, value: refusal });
  click(page, ".ytp-fullscreen-button");
  await settle();
  assert.deepEqual(page.consoleErrors, [["Fullscreen toggle failed:", refusal]]);
  assert.equal(page.document.querySelector(".html5-video-player").classList.contains("ytp-fullscreen"), true);
});

test("outside the video site nothing is taken over", async (t) => {
  for (const url of ["https://example.com/", "http://localhost/?youtube.com"]) {
    await t.test(url, async () => {
      const page = openPlayerPage({ url });
      const clickEvent = click(page, ".ytp-fullscreen-button");
      const keyEvent = keyDown(page, "body", "f");
      await settle();
      assert.equal(clickEvent.defaultPrevented, false);
      assert.equal(keyEvent.defaultPrevented, false);
      assert.equal(page.playerClicks, 1);
      assert.deepEqual(page.bridgeCalls, []);
    });
  }
});

test("the script defines no global names", () => {
  const before = openPage("", { url: SITE });
  const page = openPage(FULLSCREEN_SCRIPT, { url: SITE });
  assert.deepEqual(Object.keys(page.window).sort(), Object.keys(before.window).sort());
});
