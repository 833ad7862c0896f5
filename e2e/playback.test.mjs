// Video on the stand-in for the site (lib/standin.mjs), in the window of
// `korvane`: the test videos of each format the site's player uses play,
// the file itself or through MediaSource. One start of the program for all
// of these cases, in this order.
import assert from 'node:assert/strict';

import { onStandIn } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';
import { HOME } from './lib/standin.mjs';
import { FORMATS } from './lib/videos.mjs';

const korvane = onStandIn({ videos: true });

// "Plays" means that its time advances by at least a second.
korvane.test('a video of every format plays', async ({ site }) => {
  const formats = FORMATS.map(({ name, file, type }) => ({ name, file, type }));
  await site.go(`${HOME}watch?formats=${encodeURIComponent(JSON.stringify(formats))}`);
  const everyOne = Object.fromEntries(FORMATS.map(({ name }) => [name, true]));
  let played = {};
  await waitFor('every video to play for a second', async () => {
    const progress = await site.report('formats');
    played = Object.fromEntries(
      Object.entries(progress).map(([name, { time, error }]) => [name, error ?? time >= 1]),
    );
    return Object.values(played).every((value) => value === true);
  }).catch(() => assert.deepEqual(played, everyOne));
});
