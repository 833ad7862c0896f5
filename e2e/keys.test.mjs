// Keys typed into a text input of the page reach the input, even those that
// are the menu's accelerators without Control ("T", "M", space, Shift+N and
// the Down arrow); typed outside it, the same keys run their commands, also
// on a page that scrolls with space and the arrows. Space on a button works
// the button, and keys that a page script dispatches run nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PageServer } from './lib/server.mjs';
import { Session } from './lib/session.mjs';

let server;
before(async () => (server = await PageServer.start()));
after(() => server.stop());

// Down comes first: in the input it changes nothing, and the page has seen
// it once the text is complete.
const KEYS = ['Down', 't', 'm', 'space', 'shift+n'];

for (const { page, scrolls } of [
  { page: 'keys.html', scrolls: false },
  { page: 'keys.html?scroll', scrolls: true },
]) {
  test(`typed keys in and outside an input of ${page}`, () =>
    Session.with(async (session) => {
      server.reset();
      session.launch(process.env.KORVANE_E2E_WINDOW, ['main', server.url(`pages/${page}`)]);
      const window = await session.findWindow('main');
      await session.activate(window);
      await server.report('keys', (state) => state.focused);

      await session.keys(...KEYS);
      await server.report('keys', (state) => state.value === 'tm N');

      server.release('outside');
      await server.report('keys', (state) => !state.focused);
      await session.keys(...KEYS);
      // Had the first round or the page's own keys run a command too, the
      // counts would be off.
      const done = await server.report(
        'keys',
        (state) =>
          state.theater > 0 &&
          state.next > 0 &&
          state.muted &&
          state.played > 0 &&
          state.volume < 1 &&
          state.scrolled === scrolls,
      );
      assert.deepEqual(done, {
        focused: false,
        value: 'tm N',
        theater: 1,
        next: 1,
        plain: 0,
        onButton: false,
        muted: true,
        played: 1,
        paused: false,
        volume: 0.9,
        scrolled: scrolls,
      });

      // Space on a focused button clicks it and plays nothing; "m" after it
      // shows that the keys have been dealt with.
      server.release('button');
      await server.report('keys', (state) => state.onButton);
      await session.keys('space', 'm');
      const last = await server.report('keys', (state) => state.plain > 0 && !state.muted);
      assert.deepEqual(last, { ...done, plain: 1, onButton: true, muted: false });
    }),
  );
}
