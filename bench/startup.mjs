// Start-up comparison: the real `korvane` against the least GTK 3 +
// WebKitGTK program that shows a page (minimal_window.cpp), on the same
// address, in interleaved rounds. Inside e2e/standin (as bench/run-startup
// runs it) the page is the end-to-end suite's stand-in for the video site on
// https://www.youtube.com/; elsewhere that address is unreachable and both
// show the engine's error page. Each start gets an X server with openbox
// and a home of its own (the end-to-end suite's session) and is watched from
// outside by startup_watch; the table gives medians, their ratio, and the
// median of the per-round ratios. With --instructions, each program also
// starts once under callgrind (valgrind) for the instructions its own
// process runs until it asks for its window to be mapped: a count that the
// machine's load does not move, where the times do.
//
//   node bench/startup.mjs [--rounds=8] [--instructions]
//
// KORVANE_BIN, KORVANE_MINIMAL_WINDOW and KORVANE_STARTUP_WATCH name the
// programs (bench/run-startup sets them).
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { Session, waitFor } from '../e2e/lib/session.mjs';
import { HOME, StandIn } from '../e2e/lib/standin.mjs';

const run = promisify(execFile);

const options = Object.fromEntries(
  process.argv.slice(2).map((arg) => {
    const match = /^--(\w+)(?:=(.*))?$/.exec(arg);
    if (!match) throw new Error(`unknown argument ${arg}`);
    return [match[1], match[2] ?? true];
  }),
);
const ROUNDS = Number(options.rounds ?? 8);
// The address `korvane` loads.
const ADDRESS = HOME;
const site = process.env.KORVANE_STANDIN_KEY ? await StandIn.start() : undefined;

// `top`: the rows of the window's own chrome above its web view, which the
// paint test leaves out: korvane's menu bar (26 pixels here) and no more, as
// the body's margin keeps a page's first line of text below it.
const programs = [
  { name: 'korvane', command: [process.env.KORVANE_BIN], top: 30 },
  { name: 'minimal window', command: [process.env.KORVANE_MINIMAL_WINDOW, ADDRESS], top: 0 },
];

// The process of the tree that a name stands for; the first is the program.
const roles = [
  { role: 'main process', matches: (process, index) => index === 0 },
  { role: 'web process', matches: (process) => process.name.startsWith('WebKitWeb') },
  { role: 'network process', matches: (process) => process.name.startsWith('WebKitNetwork') },
];

async function start(program) {
  const session = await Session.start();
  try {
    const { stdout } = await run(
      process.env.KORVANE_STARTUP_WATCH,
      [`--top=${program.top}`, '--', ...program.command],
      { env: session.env, timeout: 120_000 },
    ).catch((error) => ({ stdout: error.stdout ?? '', error }));
    const result = JSON.parse(stdout.trim().split('\n').pop() || '{}');
    if (result.error || !result.processes) {
      throw new Error(`${program.name}: ${result.error ?? 'no result'}`);
    }
    return result;
  } finally {
    await session.stop();
  }
}

// The instructions of the program's own process, every thread of it, from
// exec to its first call of gdk_window_show, which maps its window (the
// web engine maps hidden windows of its own with XMapWindow before that).
async function instructions(program) {
  const session = await Session.start();
  const dir = mkdtempSync(join(tmpdir(), 'korvane-callgrind-'));
  try {
    const out = join(dir, 'callgrind.out');
    session.launch('valgrind', [
      '--tool=callgrind',
      '--dump-before=gdk_window_show',
      `--callgrind-out-file=${out}`,
      '--dump-instr=no',
      ...program.command,
    ]);
    // The first dump is whole once it has its totals line.
    const [, count] = await waitFor(
      `${program.name} to ask for its window under callgrind`,
      () => existsSync(`${out}.1`) && /^totals: (\d+)$/m.exec(readFileSync(`${out}.1`, 'utf8')),
      600_000,
    );
    return Number(count);
  } finally {
    await session.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

const sum = (processes, field) => processes.reduce((total, process) => total + process[field], 0);
const roleSum = (processes, role, field) =>
  sum(processes.filter((process, index) => role.matches(process, index)), field);

// The figures of one start.
function figures(result) {
  const mib = (kib) => kib / 1024;
  const row = {
    'exec → window mapped (ms)': result.mapped_ms,
    '  CPU of the main thread until then (ms)': result.main_cpu_ms,
    'exec → first paint (ms)': result.painted_ms,
    'PSS of the tree, 5 s after first paint (MiB)': mib(sum(result.processes, 'pss_kib')),
    'USS of the tree (MiB)': mib(sum(result.processes, 'uss_kib')),
    'RSS of the tree (MiB)': mib(sum(result.processes, 'rss_kib')),
    'private dirty of the tree (MiB)': mib(sum(result.processes, 'dirty_kib')),
  };
  for (const role of roles) {
    row[`  PSS of the ${role.role} (MiB)`] = mib(roleSum(result.processes, role, 'pss_kib'));
    row[`  private dirty of the ${role.role} (MiB)`] = mib(
      roleSum(result.processes, role, 'dirty_kib'),
    );
  }
  row.processes = result.processes.length;
  row['CPU in the first 10 s (ms)'] = result.busy_cpu_ms;
  row['idle CPU, 5 s to 10 s after first paint (% of a core)'] = 100 * result.idle_cpu;
  return row;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const rows = programs.map(() => []);
for (let round = 0; round < ROUNDS; ++round) {
  // Alternate who goes first, so neither always starts on a warmer cache.
  const order = round % 2 ? [1, 0] : [0, 1];
  for (const index of order) rows[index].push(figures(await start(programs[index])));
  process.stderr.write(`round ${round + 1} of ${ROUNDS} done\n`);
}

const counts = [];
if (options.instructions) {
  for (const program of programs) counts.push((await instructions(program)) / 1e6);
}

const format = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));
const ratio = (a, b) => (b === 0 ? (a === 0 ? '×1.00' : '—') : `×${(a / b).toFixed(2)}`);
await site?.stop();

const page = site ? 'the stand-in for the video site' : 'an unreachable address';
console.log(`${ROUNDS} interleaved rounds on ${ADDRESS} (${page}), medians.`);
// Library pages that other programs on the machine also map (other WebKit
// programs, above all) lower PSS and USS; RSS (which counts a page shared by
// the tree's processes in each of them) and private dirty pages are the
// tree's own whatever else runs.
console.log('PSS and USS move with what else runs on the machine; RSS and private dirty do not.\n');
console.log('| | korvane | minimal window | ratio | paired ratio |');
console.log('|---|---|---|---|---|');
for (const key of Object.keys(rows[0][0])) {
  const [ours, floor] = rows.map((program) => program.map((row) => row[key]));
  const paired = median(ours.map((value, round) => (floor[round] ? value / floor[round] : 1)));
  console.log(
    `| ${key} | ${format(median(ours))} | ${format(median(floor))} | ` +
      `${ratio(median(ours), median(floor))} | ×${paired.toFixed(2)} |`,
  );
}
if (counts.length) {
  const [ours, floor] = counts;
  const value = ratio(ours, floor);
  console.log(
    `| instructions of the main process, exec → its map request (millions) | ` +
      `${format(ours)} | ${format(floor)} | ${value} | ${value} |`,
  );
}
