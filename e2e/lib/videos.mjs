// Test videos, made at test time with GStreamer: its test pattern, small and
// with no sound; three seconds in each format the site's player uses, and
// five minutes for the player of the watch page.
import { execFile } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

const source = (seconds, rate) =>
  `videotestsrc num-buffers=${seconds * rate} ! video/x-raw,width=160,height=90,framerate=${rate}/1`;
const VP8 = 'vp8enc deadline=1';
const VP9 = 'vp9enc deadline=1 cpu-used=8';
const H264 = 'openh264enc ! h264parse';
const AV1 = 'av1enc cpu-used=8 usage-profile=realtime ! av1parse';
const FRAGMENTED_MP4 = 'mp4mux fragment-duration=500 streamable=true';

// `type`: the MIME type for MediaSource, which takes the file as one buffer
// (WebM in clusters, MP4 in fragments), as the site feeds its segments.
export const FORMATS = [
  { name: 'WebM VP8', file: 'vp8.webm', encode: `${VP8} ! webmmux` },
  { name: 'WebM VP9', file: 'vp9.webm', encode: `${VP9} ! webmmux` },
  { name: 'MP4 H.264', file: 'h264.mp4', encode: `${H264} ! mp4mux` },
  { name: 'MP4 AV1', file: 'av1.mp4', encode: `${AV1} ! mp4mux` },
  {
    name: 'MediaSource WebM VP8',
    file: 'vp8-segments.webm',
    encode: `${VP8} ! webmmux streamable=true`,
    type: 'video/webm; codecs="vp8"',
  },
  {
    name: 'MediaSource WebM VP9',
    file: 'vp9-segments.webm',
    encode: `${VP9} ! webmmux streamable=true`,
    type: 'video/webm; codecs="vp9"',
  },
  {
    name: 'MediaSource MP4 H.264',
    file: 'h264-fragments.mp4',
    encode: `${H264} ! ${FRAGMENTED_MP4}`,
    type: 'video/mp4; codecs="avc1.42C01E"',
  },
  {
    name: 'MediaSource MP4 AV1',
    file: 'av1-fragments.mp4',
    encode: `${AV1} ! ${FRAGMENTED_MP4}`,
    type: 'video/mp4; codecs="av01.0.00M.08"',
  },
];

// Played through all the cases of a start of the program. (Looping a short
// one instead can hang the web process where it starts over.)
export const PLAYER_VIDEO = 'player.webm';

// Makes every video in a new temporary directory, and returns it.
export async function makeVideos() {
  const dir = mkdtempSync(join(tmpdir(), 'korvane-videos-'));
  const videos = [
    ...FORMATS.map(({ file, encode }) => ({ file, source: source(3, 30), encode })),
    { file: PLAYER_VIDEO, source: source(300, 10), encode: `${VP8} ! webmmux` },
  ];
  await Promise.all(
    videos.map(({ file, source, encode }) => {
      const pipeline = `${source} ! ${encode} ! filesink location=${join(dir, file)}`;
      return run('gst-launch-1.0', ['-q', ...pipeline.split(' ')], { timeout: 60_000 });
    }),
  );
  return dir;
}
