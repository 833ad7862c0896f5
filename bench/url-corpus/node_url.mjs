// Times node's built-in URL on the corpus: each line parsed and serialised
// (href), as the C++ benchmark does with ours. Prints the best of several
// rounds as `urls_per_second <n>`. With --hrefs it prints each line's href
// instead, one per line.
//
//   node bench/url-corpus/node_url.mjs bench/url-corpus/urls.txt
import { readFileSync } from 'node:fs';

const [, , file = new URL('urls.txt', import.meta.url).pathname, flag] = process.argv;
const inputs = readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');

if (flag === '--hrefs') {
  process.stdout.write(inputs.map((input) => new URL(input).href).join('\n') + '\n');
} else {
  let sink = 0;
  const round = () => {
    const start = process.hrtime.bigint();
    for (const input of inputs) sink += new URL(input).href.length;
    return Number(process.hrtime.bigint() - start) / 1e9;
  };
  for (let i = 0; i < 20; ++i) round();
  let best = Infinity;
  for (let i = 0; i < 30; ++i) best = Math.min(best, round());
  if (sink === 0) throw new Error('nothing parsed');
  console.log(`urls_per_second ${Math.round(inputs.length / best)}`);
}
