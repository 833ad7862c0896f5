// The view and navigation commands of `korvane` through their accelerators,
// on the stand-in for the site (lib/standin.mjs): zoom with its limits,
// always on top, theatre mode, the search box, history and home as the
// server sees them, and the page's address on the clipboard. One start of
// the program for all of them, in this order.
import assert from 'node:assert/strict';

import { onStandIn } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';
import { HOME } from './lib/standin.mjs';

const korvane = onStandIn();

korvane.test('zoom steps of 10 % between 50 % and 200 %', async ({ site, session, korvane }) => {
  await session.activate(korvane.window);
  // The viewport's width in CSS pixels at each zoom level: the web view is
  // as wide as the window.
  const { width } = await session.geometry(korvane.window);
  const zoomed = (percent) =>
    waitFor(`the page zoomed to ${percent} %`, () =>
      Math.abs(site.reports.get('layout')?.width - (width * 100) / percent) <= 1,
    ).catch((error) => {
      throw new Error(`${error.message}; it is ${site.reports.get('layout')?.width} wide`);
    });
  await zoomed(100);

  for (let percent = 110; percent <= 200; percent += 10) {
    await session.keys('ctrl+equal');
    await zoomed(percent);
  }
  // At the limit a step changes nothing: the next step down is 190 %.
  await session.keys('ctrl+equal', 'ctrl+minus');
  await zoomed(190);
  await session.keys('ctrl+0');
  await zoomed(100);
  for (let percent = 90; percent >= 50; percent -= 10) {
    await session.keys('ctrl+minus');
    await zoomed(percent);
  }
  await session.keys('ctrl+minus', 'ctrl+equal');
  await zoomed(60);
  await session.keys('ctrl+0');
  await zoomed(100);
});

korvane.test('always on top, and back', async ({ session, korvane: { window } }) => {
  const above = (wanted) =>
    waitFor(`the window ${wanted ? '' : 'no longer '}on top`, async () =>
      (await session.wmState(window)).includes('ABOVE') === wanted,
    );
  await session.keys('ctrl+shift+t');
  await above(true);
  await session.keys('ctrl+shift+t');
  await above(false);
});

korvane.test('theatre mode and the search box', async ({ site, session }) => {
  await session.keys('t');
  await site.report('state', (state) => state.size === 1);
  await session.keys('ctrl+k');
  const { search } = await site.report('state', (state) => state.search.focused);
  assert.ok(search.selected, 'the search text is not selected');
});

korvane.test('back, forward, reload and home load stand-in pages', async ({ site, session }) => {
  const first = `${HOME}watch?n=first`;
  const second = `${HOME}watch?n=second`;
  const shown = (address, loads) =>
    waitFor(`load ${loads} of ${address}`, async () => {
      const page = await site.report('page');
      return page.address === address && site.requestsFor(address).length === loads;
    });
  await site.go(first);
  await shown(first, 1);
  await site.go(second);
  await shown(second, 1);

  // The stand-in's pages are never kept, so each step asks the server.
  await session.keys('ctrl+bracketleft');
  await shown(first, 2);
  await session.keys('ctrl+bracketright');
  await shown(second, 2);
  await session.keys('ctrl+r');
  await shown(second, 3);

  await session.keys('ctrl+shift+c');
  assert.equal(await waitFor('text on the clipboard', () => session.clipboard()), second);

  await session.keys('ctrl+shift+h');
  await shown(HOME, 2);
});
