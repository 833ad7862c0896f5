// The stand-in for the video site: HTTPS on 127.0.0.1:443 for its hosts, in
// the namespaces that e2e/standin makes (which also hands over the key and
// certificate). Besides the routes of PageServer it serves
//   GET /site/<file>     a file of e2e/site
//   GET /videos/<file>   a test video (see videos.mjs), with byte ranges
//   GET /next            answers with the address the test sends the page to
//   GET anything else    the site's page, e2e/site/page.html
// and logs every request with its host and Cookie header, so that the test
// can count loads and see what the cookies were.
//
// Run directly (node e2e/lib/standin.mjs, inside e2e/standin) it serves until
// it is ended, writing one line per request to standard error.
import { createReadStream, readFileSync, statSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { PageServer } from './server.mjs';
import { waitFor } from './session.mjs';

export const SITE = fileURLToPath(new URL('../site/', import.meta.url));
export const HOME = 'https://www.youtube.com/';
export const LOOK_ALIKE = 'https://youtube.com.evil.test/';

const TYPES = {
  html: 'text/html; charset=utf-8',
  js: 'text/javascript; charset=utf-8',
  webm: 'video/webm',
  mp4: 'video/mp4',
};
const OWN_ROUTES = new Set(['pages', 'report', 'wait']);

export class StandIn extends PageServer {
  // `videos`: the directory /videos/ serves.
  static async start({ videos, log } = {}) {
    const { KORVANE_STANDIN_KEY: key, KORVANE_STANDIN_CERT: cert } = process.env;
    if (!key || !cert) throw new Error('the stand-in runs only inside e2e/standin');
    const tls = { key: readFileSync(key), cert: readFileSync(cert) };
    const site = await super.start({ tls, port: 443, origin: HOME.slice(0, -1) });
    site.videos = videos;
    site.log = log;
    site.requests = [];
    site.cookies = new Map();
    site.target = undefined;
    site.polls = [];
    return site;
  }

  async answer(request, response) {
    const address = `https://${request.headers.host}${request.url}`;
    const entry = { method: request.method, address, cookie: request.headers.cookie ?? '' };
    this.requests.push(entry);
    if (address === this.target) this.target = undefined;
    this.log?.(`${entry.method} ${entry.address} cookie: ${entry.cookie}`);
    const url = new URL(address);
    const [, first, rest] = /^\/([^/]*)\/?(.*)$/.exec(url.pathname);
    if (OWN_ROUTES.has(first)) return super.answer(request, response);
    try {
      if (first === 'site') {
        await this.file(response, join(SITE, rest.replaceAll('/', '')));
      } else if (first === 'videos' && this.videos) {
        this.video(request, response, join(this.videos, rest.replaceAll('/', '')));
      } else if (first === 'next') {
        if (this.target) response.end(this.target);
        else this.polls.push(response);
      } else if (first === 'favicon.ico') {
        response.writeHead(404);
        response.end();
      } else {
        const cookies = this.cookies.get(address) ?? [];
        this.cookies.delete(address);
        await this.file(response, join(SITE, 'page.html'), { 'Set-Cookie': cookies });
      }
    } catch (error) {
      response.writeHead(404);
      response.end(String(error));
    }
  }

  async file(response, path, headers = {}) {
    const body = await readFile(path);
    const type = TYPES[path.split('.').pop()] ?? 'text/plain';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store', ...headers });
    response.end(body);
  }

  // A video file, whole or the byte range asked for.
  video(request, response, path) {
    const { size } = statSync(path);
    const type = TYPES[path.split('.').pop()];
    const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range ?? '');
    if (!range) {
      response.writeHead(200, {
        'Content-Type': type,
        'Content-Length': size,
        'Accept-Ranges': 'bytes',
      });
      createReadStream(path).pipe(response);
      return;
    }
    const start = range[1] === '' ? Math.max(0, size - Number(range[2])) : Number(range[1]);
    const end = range[1] !== '' && range[2] !== '' ? Math.min(Number(range[2]), size - 1) : size - 1;
    response.writeHead(206, {
      'Content-Type': type,
      'Content-Length': end - start + 1,
      'Content-Range': `bytes ${start}-${end}/${size}`,
      'Accept-Ranges': 'bytes',
    });
    createReadStream(path, { start, end }).pipe(response);
  }

  // The first answer for `address` sets these cookies (Set-Cookie values).
  setCookies(address, cookies) {
    this.cookies.set(address, cookies);
  }

  // Sends the page shown (which asks /next) to `address`, and waits until
  // the server is asked for it.
  async go(address) {
    const from = this.requests.length;
    this.target = address;
    for (const poll of this.polls.splice(0)) poll.end(address);
    await waitFor(`a request for ${address}`, () =>
      this.requests.slice(from).some((entry) => entry.address === address),
    );
  }

  // The requests made so far for `address`.
  requestsFor(address) {
    return this.requests.filter((entry) => entry.address === address);
  }

  async stop() {
    for (const poll of this.polls.splice(0)) poll.end();
    await super.stop();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const ready = process.argv[process.argv.indexOf('--ready') + 1];
  const site = await StandIn.start({ log: (line) => process.stderr.write(`${line}\n`) });
  process.on('SIGTERM', () => site.stop().then(() => process.exit(0)));
  if (process.argv.includes('--ready')) writeFileSync(ready, 'ready\n');
}
