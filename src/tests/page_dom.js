// A jsdom page on a given address that runs one of the page scripts the way
// the web view does: at document start, before the page's own content.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { JSDOM, VirtualConsole } = require("jsdom");

const SCRIPTS = path.join(__dirname, "..", "scripts");

function readScript(name) {
  return fs.readFileSync(path.join(SCRIPTS, name), "utf8");
}

// Options: url, cookies (texts set in the jar for that url before the
// script runs), dark (the colour-scheme preference), body (HTML), bridge
// (the value of window.__WEBSHELL__, left out when undefined), prepare (a
// function of the window, run just before the script).
function openPage(script, { url, cookies = [], dark = true, body = "", bridge, prepare } = {}) {
  const virtualConsole = new VirtualConsole();
  const page = { reloads: 0, consoleErrors: [], cookieWrites: [], queries: [], changeListeners: [] };
  virtualConsole.on("jsdomError", (error) => {
    if (!error.message.includes("navigation")) {
      throw error;
    }
    page.reloads += 1;
  });
  virtualConsole.on("error", (...args) => page.consoleErrors.push(args));

  const dom = new JSDOM(`<!DOCTYPE html><html><body>${body}</body></html>`, {
    url,
    runScripts: "outside-only",
    virtualConsole,
  });
  for (const cookie of cookies) {
    dom.cookieJar.setCookieSync(cookie, url);
  }

  const { window } = dom;
  const document = window.document;
  const cookie = Object.getOwnPropertyDescriptor(window.Document.prototype, "cookie");
  Object.defineProperty(document, "cookie", {
    get: () => cookie.get.call(document),
    set: (text) => {
      page.cookieWrites.push(text);
      cookie.set.call(document, text);
    },
  });

  const mediaQuery = {
    matches: dark,
    addEventListener: (type, listener) => page.changeListeners.push({ type, listener }),
  };
  window.matchMedia = (query) => {
    page.queries.push(query);
    return mediaQuery;
  };
  if (bridge !== undefined) {
    window.__WEBSHELL__ = bridge;
  }

  if (prepare) {
    prepare(window);
  }
  page.dom = dom;
  page.window = window;
  page.document = document;
  page.cookieText = () => dom.cookieJar.getCookieStringSync(url);
  page.changePreference = (matches) => {
    mediaQuery.matches = matches;
    for (const { type, listener } of page.changeListeners) {
      if (type === "change") {
        listener({ matches });
      }
    }
  };
  window.eval(script);
  return page;
}

// Lets the page's pending promise callbacks run to the end.
function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

module.exports = { readScript, openPage, settle };
