// Website data outlives the program: a cookie and a local-storage item set
// by a page are there when the program next starts with the same home.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PageServer } from './lib/server.mjs';
import { Session } from './lib/session.mjs';

let server;
before(async () => (server = await PageServer.start()));
after(() => server.stop());

test('cookies and local storage survive a restart', () =>
  Session.with(async (session) => {
    const run = async () => {
      server.reset();
      const args = ['main', server.url('pages/storage.html')];
      const program = session.launch(process.env.KORVANE_E2E_WINDOW, args);
      const window = await session.findWindow('main');
      const found = await server.report('storage');
      await session.close(window);
      assert.deepEqual(await program.waitForExit(), { code: 0, signal: null });
      return found;
    };
    assert.deepEqual(await run(), { cookie: '', stored: null });
    assert.deepEqual(await run(), { cookie: 'kept=yes', stored: 'yes' });
  }),
);
