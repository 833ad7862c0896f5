"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { readScript, openPage } = require("./page_dom.js");

const THEME_SCRIPT = readScript("theme.js");
const SITE = "https://www.youtube.com/";
const ATTRIBUTES = "; domain=.youtube.com; path=/; max-age=31536000; SameSite=Lax";

// The site sets its cookies for the whole domain, as the script does.
function siteCookies(cookies) {
  return cookies.map((text) => `${text}; Domain=.youtube.com; Path=/`);
}

function openSite(options) {
  return openPage(THEME_SCRIPT, { ...options, url: SITE, cookies: siteCookies(options.cookies ?? []) });
}

function prefValue(page) {
  const match = page.cookieText().match(/(?:^|; )PREF=([^;]*)/);
  return match ? match[1] : null;
}

test("load step: the six cases of preference and cookie text", async (t) => {
  const cases = [
    { name: "dark, dark pair set", dark: true, cookies: ["PREF=f6=400"], write: null, reload: 0 },
    { name: "dark, both pairs set", dark: true, cookies: ["PREF=f6=400", "OTHER=f6=8"], write: null, reload: 0 },
    { name: "dark, light pair set", dark: true, cookies: ["PREF=f6=8"], write: "f6=400", reload: 1 },
    { name: "dark, no pair", dark: true, cookies: [], write: "f6=400", reload: 0 },
    { name: "light, dark pair set", dark: false, cookies: ["PREF=f6=400"], write: "f6=8", reload: 1 },
    { name: "light, light pair set", dark: false, cookies: ["PREF=f6=8"], write: null, reload: 0 },
    { name: "light, no pair", dark: false, cookies: [], write: "f6=8", reload: 0 },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openSite({ cookies: c.cookies, dark: c.dark });
      assert.deepEqual(page.queries, ["(prefers-color-scheme: dark)"]);
      assert.deepEqual(page.cookieWrites, c.write === null ? [] : [`PREF=${c.write}${ATTRIBUTES}`]);
      assert.equal(page.reloads, c.reload);
    });
  }
});

test("setThemeCookie cleans the old value and appends the chosen pair", async (t) => {
  const cases = [
    { name: "dark pair alone, light preference", cookies: ["PREF=f6=400"], dark: false, value: "f6=8", reload: 1 },
    {
      name: "language, light and region pairs, dark preference",
      cookies: ["PREF=hl=en&f6=8&gl=US"],
      dark: true,
      value: "hl=en&gl=US&f6=400",
      reload: 1,
    },
    { name: "first visit, dark preference", cookies: [], dark: true, value: "f6=400", reload: 0 },
    { name: "empty value", cookies: ["PREF="], dark: true, value: "f6=400", reload: 0 },
    { name: "pair first", cookies: ["PREF=f6=8&hl=de"], dark: true, value: "hl=de&f6=400", reload: 1 },
    { name: "pair last", cookies: ["PREF=hl=de&f6=8"], dark: true, value: "hl=de&f6=400", reload: 1 },
    {
      name: "three ampersands collapse once to two",
      cookies: ["PREF=a=1&f6=8&f6=9&b=2"],
      dark: true,
      value: "a=1&&b=2&f6=400",
      reload: 1,
    },
    {
      name: "another cookie holding the light pair counts as light",
      cookies: ["OTHER=f6=8"],
      dark: true,
      value: "f6=400",
      reload: 1,
    },
    {
      name: "a longer name ending in PREF before PREF supplies the value",
      cookies: ["xPREF=tz=UTC&f6=8", "PREF=hl=en&f6=8"],
      dark: true,
      value: "tz=UTC&f6=400",
      reload: 1,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openSite({ cookies: c.cookies, dark: c.dark });
      assert.deepEqual(page.cookieWrites, [`PREF=${c.value}${ATTRIBUTES}`]);
      assert.equal(prefValue(page), c.value);
      assert.equal(page.reloads, c.reload);
    });
  }
});

test("a light pair followed by further digits still counts as light", () => {
  const page = openSite({ cookies: ["PREF=f6=80"], dark: false });
  assert.deepEqual(page.cookieWrites, []);
  assert.equal(page.reloads, 0);
});

test("the cookie is written for the whole site for a year", () => {
  const page = openSite({ dark: true });
  const [cookie] = page.dom.cookieJar.getCookiesSync("https://music.youtube.com/");
  assert.equal(cookie.key, "PREF");
  assert.equal(cookie.domain, "youtube.com");
  assert.equal(cookie.path, "/");
  assert.equal(cookie.maxAge, 31536000);
  assert.equal(cookie.sameSite, "lax");
});

test("host test", async (t) => {
  const cases = [
    { url: "https://example.com/", active: false },
    { url: "http://localhost:8080/youtube.com?q=youtube.com", active: false },
    { url: "https://m.youtube.com:8443/watch", active: true },
    { url: "https://notyoutube.com/", active: true },
  ];
  for (const c of cases) {
    await t.test(c.url, () => {
      const page = openPage(THEME_SCRIPT, { url: c.url, cookies: ["PREF=f6=8"], dark: true });
      assert.equal(page.queries.length, c.active ? 1 : 0);
      assert.equal(page.changeListeners.length, c.active ? 1 : 0);
      assert.equal(page.cookieWrites.length, c.active ? 1 : 0);
      if (!c.active) {
        assert.equal(page.reloads, 0);
        assert.equal(page.cookieText(), "PREF=f6=8");
      }
    });
  }
});

test("a cookie write that the browser refuses does not reload", async (t) => {
  // The host contains the site's domain, but the cookie's domain attribute
  // does not match it, so the write is refused.
  const cases = [
    { name: "dark preference, light cookie", cookies: ["PREF=f6=8"], dark: true },
    { name: "light preference, dark cookie", cookies: ["PREF=f6=400"], dark: false },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openPage(THEME_SCRIPT, { url: "https://notyoutube.com/", cookies: c.cookies, dark: c.dark });
      assert.equal(page.cookieWrites.length, 1);
      assert.equal(page.cookieText(), c.cookies[0]);
      assert.equal(page.reloads, 0);
    });
  }
});

test("a dark pair in another cookie does not make the light preference reload for ever", () => {
  const page = openSite({ cookies: ["OTHER=f6=400", "PREF=f6=400"], dark: false });
  assert.equal(prefValue(page), "f6=8");
  assert.equal(page.reloads, 0);
});

test("each change of the preference rewrites the cookie and reloads", () => {
  const page = openSite({ cookies: ["PREF=hl=en&f6=400"], dark: true });
  assert.equal(page.reloads, 0);
  assert.deepEqual(
    page.changeListeners.map((l) => l.type),
    ["change"],
  );

  page.changePreference(false);
  assert.equal(prefValue(page), "hl=en&f6=8");
  assert.equal(page.reloads, 1);

  page.changePreference(true);
  assert.equal(prefValue(page), "hl=en&f6=400");
  assert.equal(page.reloads, 2);

  page.changePreference(true);
  assert.equal(prefValue(page), "hl=en&f6=400");
  assert.equal(page.reloads, 3);
});

test("the script defines no global names", () => {
  const before = openPage("", { url: SITE });
  const page = openPage(THEME_SCRIPT, { url: SITE });
  assert.deepEqual(Object.keys(page.window).sort(), Object.keys(before.window).sort());
});
