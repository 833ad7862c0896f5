// The page bridge on real web views: calls are judged by the origin of the
// frame that makes them and by the label of its window, granted calls act on
// the real window and clipboard, and a call with a wrong key gets no reply
// at all.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { PageServer, PAGES } from './lib/server.mjs';
import { Session, waitFor } from './lib/session.mjs';

const WINDOW = process.env.KORVANE_E2E_WINDOW;
const NAME = { ok: true, value: 'Korvane' };
const REFUSED = { ok: false, value: 'Command plugin:app|name not allowed by ACL' };

let server;
before(async () => (server = await PageServer.start()));
after(() => server.stop());

// An initialization script of pages/, told where to report, if it reports.
function pageScript(session, file, report) {
  const path = join(session.home, file);
  const text = readFileSync(join(PAGES, file), 'utf8');
  const head = report ? `const REPORT_URL = '${server.url(`report/${report}`)}';\n` : '';
  writeFileSync(path, head + text);
  return path;
}

const cases = [
  {
    what: 'the embedded page in main is answered, a sandboxed frame inside it is refused',
    label: 'main',
    address: () => 'app',
    top: NAME,
    frame: REFUSED,
  },
  {
    what: 'a page of 127.0.0.1 in main is refused and cannot show the embedded page in a frame',
    label: 'main',
    address: () => server.url('pages/frame-host.html'),
    top: REFUSED,
    frame: 'not shown',
  },
  {
    what: 'the embedded page in a window labelled other than main is refused',
    label: 'other',
    address: () => 'app',
    top: REFUSED,
    frame: REFUSED,
  },
];

for (const { what, label, address, top, frame } of cases) {
  test(what, () =>
    Session.with(async (session) => {
      server.reset();
      const probe = pageScript(session, 'embedded_probe.js', 'frames');
      session.launch(WINDOW, [label, address(), probe]);
      assert.deepEqual(await server.report('frames'), { top, frame });
    }),
  );
}

test('granted commands act on the window and the clipboard', () =>
  Session.with(async (session) => {
    server.reset();
    session.launch(WINDOW, ['main', 'app', pageScript(session, 'embedded_commands.js', 'replies')]);
    assert.deepEqual(await server.report('replies'), [
      { ok: true, value: null },
      { ok: true, value: null },
      { ok: false, value: 'Command plugin:clipboard-manager|read_text not allowed by ACL' },
    ]);
    const window = await session.findWindow('main');
    await waitFor('the window in fullscreen', async () =>
      (await session.wmState(window)).includes('FULLSCREEN'),
    );
    assert.equal(await session.clipboard(), 'written by the page');
  }),
);

test('a page that closes its own window ends the program cleanly', () =>
  Session.with(async (session) => {
    const close = pageScript(session, 'embedded_close.js');
    const program = session.launch(WINDOW, ['main', 'app', close]);
    assert.deepEqual(await program.waitForExit(), { code: 0, signal: null });
    assert.doesNotMatch(program.stderr, / ERROR /);
  }),
);

test('a call with a wrong key is dropped without a reply', () =>
  Session.with(async (session) => {
    server.reset();
    const program = session.launch(WINDOW, ['main', server.url('pages/wrong-key.html')]);
    const wrongKey = await server.report('sent');
    await program.waitForStderr(/page-bridge call dropped/);
    server.release('dropped');
    assert.deepEqual(await server.report('after'), { answered: false, reply: REFUSED });
    assert.ok(!program.stderr.includes(wrongKey), 'the log shows the key');
  }),
);
