// The window-state file of `korvane`: written when the program ends, with
// the ten fields of the window `main`; read at the next start, which puts
// the window back (place, size, fullscreen); and a damaged file does not keep
// the program from starting.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  lstatSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  symlinkSync,
  unlinkSync,
  writeFileSync,
} from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { closeKorvane, Session, startKorvane, waitForGeometry } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';

const FIELDS = ['width', 'height', 'x', 'y', 'prev_x', 'prev_y'];
const FLAGS = ['maximized', 'visible', 'decorated', 'fullscreen'];
const EXITED = { code: 0, signal: null };

function readState(session) {
  const text = readFileSync(session.stateFile, 'utf8');
  const state = JSON.parse(text);
  // Pretty-printed with two spaces, keys in their fixed order, and no line
  // break after the last "}".
  assert.equal(text, JSON.stringify(state, null, 2));
  assert.deepEqual(Object.keys(state), ['main']);
  assert.deepEqual(Object.keys(state.main), [...FIELDS, ...FLAGS]);
  return state.main;
}

test('the window comes back where and as large as it was', () =>
  Session.with(async (session) => {
    const first = await startKorvane(session);
    const { frame } = await waitForGeometry(session, first.window, { width: 1280, height: 720 });
    await session.move(first.window, 100, 150);
    await session.resize(first.window, 1000, 600);
    // The file holds the frame's corner; xwininfo shows the client area.
    const placed = { x: 100 + frame.left, y: 150 + frame.top, width: 1000, height: 600 };
    await waitForGeometry(session, first.window, placed);
    assert.deepEqual(await closeKorvane(session, first), EXITED);

    const { prev_x, prev_y, ...saved } = readState(session);
    assert.ok(Number.isInteger(prev_x) && Number.isInteger(prev_y));
    assert.deepEqual(saved, {
      width: 1000,
      height: 600,
      x: 100,
      y: 150,
      maximized: false,
      visible: true,
      decorated: true,
      fullscreen: false,
    });

    const second = await startKorvane(session);
    await waitForGeometry(session, second.window, placed);
    assert.deepEqual(await closeKorvane(session, second), EXITED);
  }),
);

test('a window left in fullscreen comes back in fullscreen', () =>
  Session.with(async (session) => {
    const fullscreen = (korvane) =>
      waitFor('the window in fullscreen', async () =>
        (await session.wmState(korvane.window)).includes('FULLSCREEN'),
      );
    const first = await startKorvane(session);
    await session.activate(first.window);
    await session.keys('ctrl+f');
    await fullscreen(first);
    assert.deepEqual(await closeKorvane(session, first), EXITED);
    assert.equal(readState(session).fullscreen, true);

    const second = await startKorvane(session);
    await fullscreen(second);
    assert.deepEqual(await closeKorvane(session, second), EXITED);
  }),
);

test('a half-written state file is ignored and written anew', () =>
  Session.with(async (session) => {
    mkdirSync(session.configDir, { recursive: true });
    writeFileSync(session.stateFile, '{\n  "main": {\n    "width": 800,\n    "hei');
    const korvane = await startKorvane(session);
    await waitForGeometry(session, korvane.window, { width: 1280, height: 720 });
    assert.deepEqual(await closeKorvane(session, korvane), EXITED);
    const { width, height } = readState(session);
    assert.deepEqual({ width, height }, { width: 1280, height: 720 });
  }),
);

test('a FIFO at the state-file path holds up nothing, and a link is written through', () =>
  Session.with(async (session) => {
    mkdirSync(session.configDir, { recursive: true });
    execFileSync('mkfifo', [session.stateFile]);
    const first = await startKorvane(session);
    await waitForGeometry(session, first.window, { width: 1280, height: 720 });
    assert.deepEqual(await closeKorvane(session, first), EXITED);
    assert.ok(lstatSync(session.stateFile).isFile());

    // A link to a file elsewhere, on one line: read through the link, then
    // written to its target pretty-printed, and the link stays.
    const target = join(session.home, 'state.json');
    const main = { ...readState(session), width: 1000, height: 600 };
    writeFileSync(target, JSON.stringify({ main }));
    unlinkSync(session.stateFile);
    symlinkSync(target, session.stateFile);
    const second = await startKorvane(session);
    await waitForGeometry(session, second.window, { width: 1000, height: 600 });
    assert.deepEqual(await closeKorvane(session, second), EXITED);
    assert.ok(lstatSync(session.stateFile).isSymbolicLink());
    const { width, height } = readState(session);
    assert.deepEqual({ width, height }, { width: 1000, height: 600 });
    // No temporary file is left beside the link or its target.
    const named = (dir, name) => readdirSync(dir).filter((entry) => entry.startsWith(name));
    assert.deepEqual(named(session.configDir, '.window-state.json'), ['.window-state.json']);
    assert.deepEqual(named(session.home, 'state.json'), ['state.json']);
  }),
);
