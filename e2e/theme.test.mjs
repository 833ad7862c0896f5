// A window of the dark theme makes the whole application dark, so its pages
// prefer the dark colour scheme (the site's theme follows that preference).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PageServer } from './lib/server.mjs';
import { Session } from './lib/session.mjs';

let server;
before(async () => (server = await PageServer.start()));
after(() => server.stop());

test('pages in a window of the dark theme prefer the dark colour scheme', () =>
  Session.with(async (session) => {
    session.launch(process.env.KORVANE_E2E_WINDOW, ['main', server.url('pages/theme.html')]);
    assert.deepEqual(await server.report('scheme'), { dark: true });
  }),
);
