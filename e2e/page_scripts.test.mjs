// The page scripts of `korvane` on the site's own origin, the stand-in
// (lib/standin.mjs): the theme cookie and the reloads it takes; the player's
// fullscreen button and "f" key handed to the native window; and a
// look-alike host that the scripts take for the site but the page bridge
// does not. One start of the program for all of them, in this order.
import assert from 'node:assert/strict';

import { onStandIn } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';
import { HOME, LOOK_ALIKE } from './lib/standin.mjs';

const korvane = onStandIn();

// Set-Cookie values that leave exactly `cookies` (name → value) for the
// site's domain, or for `host` alone, of the names the cases use.
function cookies(set, { host = false } = {}) {
  const scope = host ? 'Path=/' : 'Domain=youtube.com; Path=/';
  return ['PREF', 'OTHER'].map((name) =>
    name in set ? `${name}=${set[name]}; ${scope}` : `${name}=; ${scope}; Max-Age=0`,
  );
}

// The window is dark, so each page prefers the dark theme. `loads`: how often
// the server is asked for the page, the script's reload included.
const THEME_ROWS = [
  {
    what: 'the dark pair is kept as it is',
    set: { PREF: 'hl=en&f6=400' },
    loads: 1,
    after: ['PREF=hl=en&f6=400'],
  },
  {
    what: 'the light pair alone becomes the dark pair',
    set: { PREF: 'f6=8' },
    loads: 2,
    after: ['PREF=f6=400'],
  },
  {
    what: 'the light pair between two others is replaced at the end',
    set: { PREF: 'hl=en&f6=8&gl=US' },
    loads: 2,
    after: ['PREF=hl=en&gl=US&f6=400'],
  },
  {
    what: 'a light pair with more digits counts as light',
    set: { PREF: 'f6=80' },
    loads: 2,
    after: ['PREF=f6=400'],
  },
  {
    what: 'a light pair in a cookie of another name counts as light',
    set: { OTHER: 'f6=8' },
    loads: 2,
    after: ['OTHER=f6=8', 'PREF=f6=400'],
  },
];

korvane.test('the theme cookie on the site, and the reloads it takes', async ({ site }) => {
  // The page at `address` shows `after` once the server has been asked
  // for it `loads` times.
  const shown = async (address, after, loads = 1) => {
    await waitFor(`${loads} loads of ${address}`, () =>
      site.requestsFor(address).length >= loads,
    );
    await site.report(
      'page',
      (page) =>
        page.address === address && JSON.stringify(page.cookies) === JSON.stringify(after),
    );
  };

  // A first visit writes the dark pair and does not reload.
  await shown(HOME, ['PREF=f6=400']);

  const rows = THEME_ROWS.map((row, index) => ({ ...row, address: `${HOME}theme?row=${index}` }));
  for (const { address, set, after, loads } of rows) {
    site.setCookies(address, cookies(set));
    await site.go(address);
    await shown(address, after, loads);
  }

  // On the look-alike host the script runs, but the browser refuses its
  // cookie for the site's domain: it must not reload for ever.
  const lookAlike = `${LOOK_ALIKE}theme`;
  site.setCookies(lookAlike, cookies({ OTHER: 'f6=8' }, { host: true }));
  await site.go(lookAlike);
  await shown(lookAlike, ['OTHER=f6=8']);

  // Back on the site: by now any reload still due has reached the server.
  await site.go(`${HOME}done`);
  await shown(`${HOME}done`, rows.at(-1).after);
  const loads = (address) => site.requestsFor(address).length;
  assert.equal(loads(HOME), 1);
  for (const { what, address, loads: expected, after } of rows) {
    assert.equal(loads(address), expected, what);
    // What the server saw on the last load is what the page ended with.
    const sent = site.requestsFor(address).at(-1).cookie.split('; ').sort();
    if (expected > 1) assert.deepEqual(sent, after, what);
  }
  assert.equal(loads(lookAlike), 1, 'the look-alike host reloads');
});

// Where an element that the page reported is in the window.
async function inWindow(session, window, layout, name) {
  const { height } = await session.geometry(window);
  const { x, y, width, height: tall } = layout[name];
  // The web view fills the window below the menu bar.
  return [Math.round(x + width / 2), Math.round(height - layout.height + y + tall / 2)];
}

korvane.test(
  'the player\'s fullscreen button and "f" make the window fullscreen, "f" in an input does not',
  async ({ site, session, korvane: { window } }) => {
    const watch = `${HOME}watch`;
    await site.go(watch);
    await site.report('page', (page) => page.address === watch);
    const fullscreen = async (wanted) => {
      await waitFor(`the window ${wanted ? 'in' : 'out of'} fullscreen`, async () =>
        (await session.wmState(window)).includes('FULLSCREEN') === wanted,
      );
      const { width } = await session.geometry(window);
      // The page has seen the new size: what it reports is where things are.
      await site.report('layout', (layout) => layout.width === width);
      return site.report('state', (state) => state.fullscreenClass === wanted);
    };
    const click = async (name) =>
      session.click(window, ...(await inWindow(session, window, await site.report('layout'), name)));

    // A click on the icon inside the button counts as one on the button.
    await click('fullscreenIcon');
    await fullscreen(true);
    await click('fullscreenIcon');
    await fullscreen(false);

    await session.activate(window);
    await session.keys('f');
    await fullscreen(true);
    await session.keys('f');
    const state = await fullscreen(false);

    await click('search');
    await site.report('state', (now) => now.search.focused);
    await session.keys('f');
    const typed = await site.report('state', (now) => now.search.value.includes('f'));
    assert.equal(typed.search.fullscreen, false);
    assert.ok(!(await session.wmState(window)).includes('FULLSCREEN'));
    // Four toggles in all, and the page's own listener on the button never
    // saw a click.
    assert.equal(typed.classFlips, 4);
    assert.equal(state.fullscreenClicks, 0);
    assert.equal(typed.fullscreenClicks, 0);
  },
);

korvane.test(
  'a page on a look-alike host that asks the page bridge for fullscreen is refused',
  async ({ site, session, korvane: { window } }) => {
    await site.go(`${LOOK_ALIKE}watch?call=fullscreen`);
    const call = await site.report('call');
    assert.equal(call.ok, false);
    assert.match(call.error, /plugin:window\|set_fullscreen not allowed/);
    assert.ok(!(await session.wmState(window)).includes('FULLSCREEN'));
  },
);
