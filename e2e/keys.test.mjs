// Keys typed into a text input of the page reach the input, even those that
// are the menu's accelerators without Control ("T", "M", space, Shift+N and
// the Down arrow); typed outside it, the same keys run their commands.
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

test('Down, "t", "m", space and "N" go to a focused input, and outside it run their commands', () =>
  Session.with(async (session) => {
    server.reset();
    session.launch(process.env.KORVANE_E2E_WINDOW, ['main', server.url('pages/keys.html')]);
    const window = await session.findWindow('main');
    await session.activate(window);
    await server.report('keys', (state) => state.focused);

    await session.keys(...KEYS);
    await server.report('keys', (state) => state.value === 'tm N');

    server.release('outside');
    await server.report('keys', (state) => !state.focused);
    await session.keys(...KEYS);
    // Had the first round run a command too, the counts would be off.
    const done = await server.report(
      'keys',
      (state) =>
        state.theater > 0 && state.next > 0 && state.muted && state.played > 0 && state.volume < 1,
    );
    assert.deepEqual(done, {
      focused: false,
      value: 'tm N',
      theater: 1,
      next: 1,
      muted: true,
      played: 1,
      volume: 0.9,
    });
  }),
);
