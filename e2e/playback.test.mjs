// Video on the stand-in for the site (lib/standin.mjs), in the window of
// `korvane`: the playback commands on a video that plays, read back from the
// video element, and the test videos of each format the site's player uses,
// played as a file or through MediaSource. One start of the program for all
// of these cases, in this order.
import assert from 'node:assert/strict';

import { onStandIn } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';
import { HOME } from './lib/standin.mjs';
import { FORMATS, PLAYER_VIDEO } from './lib/videos.mjs';

const korvane = onStandIn({ videos: true });

// The Playback menu's place on the menu bar, and its "Playback Speed"
// submenu: the fourth item, whose items follow.
const PLAYBACK_MENU = [85, 12];
const SPEEDS = [0.5, 1, 1.25, 1.5, 2];

korvane.test(
  'the playback commands on a playing video',
  async ({ site, session, korvane: { window } }) => {
    const watch = `${HOME}watch?v=${PLAYER_VIDEO}`;
    await site.go(watch);
    await site.report('page', (page) => page.address === watch);
    const playing = async () => {
      const from = await site.report('time');
      await site.report('time', (time) => time >= from + 0.5);
    };
    const video = (expected) =>
      site.report('state', (state) =>
        Object.entries(expected).every(([field, value]) => state.video[field] === value),
      );
    // It has no sound, so it may play unmuted without the user asking. (A
    // muted video stops while it is scrolled out of view.)
    await video({ paused: false, muted: false, volume: 1, rate: 1 });
    await playing();

    // The page is taller than the window: space scrolls it, and still
    // plays and pauses.
    await session.activate(window);
    await session.keys('space');
    await video({ paused: true });
    await session.keys('space');
    await video({ paused: false });
    await playing();

    await session.keys('m');
    await video({ muted: true });
    await session.keys('m');
    await video({ muted: false });
    await session.keys('shift+n');
    await site.report('state', (state) => state.next === 1);
    await session.keys('Down');
    await video({ volume: 0.9 });
    await session.keys('Up');
    await video({ volume: 1 });

    // Each speed picked with the mouse from its menu.
    for (const [index, rate] of SPEEDS.entries()) {
      const playback = await session.openMenu(window, ...PLAYBACK_MENU);
      await session.keys('Down', 'Down', 'Down', 'Down', 'Right');
      const speeds = await waitFor('the Playback Speed menu', async () =>
        (await session.menus(window)).find((id) => id !== playback),
      );
      const { width, height } = await session.geometry(speeds);
      const y = Math.round((height * (index + 0.5)) / SPEEDS.length);
      // A menu takes no click until a moment after the click that opened
      // it: clicked until it closes.
      await waitFor(`the ${rate}x item picked`, async () => {
        const open = await session.menus(window);
        if (open.includes(speeds)) await session.click(speeds, Math.round(width / 2), y);
        return open.length === 0;
      });
      await video({ rate });
    }
    const { video: last } = await video({ rate: 2 });
    assert.deepEqual(last, { paused: false, muted: false, volume: 1, rate: 2 });
    assert.equal((await site.report('state')).next, 1);
  },
);

// "Plays" means that its time advances by at least a second.
korvane.test('a video of every format plays', async ({ site }) => {
  const formats = FORMATS.map(({ name, file, type }) => ({ name, file, type }));
  await site.go(`${HOME}watch?formats=${encodeURIComponent(JSON.stringify(formats))}`);
  const everyOne = Object.fromEntries(FORMATS.map(({ name }) => [name, true]));
  let played = {};
  await waitFor('every video to play for a second', async () => {
    const progress = await site.report('formats');
    played = Object.fromEntries(
      Object.entries(progress).map(([name, { time, error }]) => [
        name,
        error ?? (time >= 1 || `at ${time} s`),
      ]),
    );
    return Object.values(played).every((value) => value === true);
  }).catch(() => assert.deepEqual(played, everyOne));
});
