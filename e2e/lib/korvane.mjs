// Helpers for tests of the `korvane` program itself.
import { Session, waitFor } from './session.mjs';

const TITLE = 'YouTube';

// Starts `korvane` in the session and waits for its window.
export async function startKorvane(session) {
  const program = session.launch(process.env.KORVANE_BIN);
  const window = await session.findWindow(TITLE);
  return { program, window };
}

// Waits until the window's client area has the given fields (x, y, width,
// height), and returns its geometry.
export async function waitForGeometry(session, window, expected) {
  let last;
  return waitFor(`the window at ${JSON.stringify(expected)}`, async () => {
    last = await session.geometry(window);
    return Object.entries(expected).every(([field, value]) => last[field] === value) && last;
  }).catch((error) => {
    throw new Error(`${error.message}; it is at ${JSON.stringify(last)}`);
  });
}

// Closes the window as the user does and returns the program's exit.
export async function closeKorvane(session, { program, window }) {
  await session.close(window);
  return program.waitForExit();
}

export { Session };
