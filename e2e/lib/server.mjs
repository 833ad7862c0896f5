// A tiny web server on 127.0.0.1 for the local pages of the suite, and the
// way back from those pages to the test:
//   GET  /pages/<file>          a file of e2e/pages
//   POST /report/<name>         the page reports a JSON value under a name
//   GET  /report/<name>?value=  the same, for pages that can only navigate
//   GET  /wait/<name>           answers once the test calls release(name)
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createServer as createTlsServer } from 'node:https';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitFor } from './session.mjs';

// The suite's pages (import.meta.dirname is newer than Debian's node).
export const PAGES = fileURLToPath(new URL('../pages/', import.meta.url));
const TYPES = { html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8' };

export class PageServer {
  // Plain HTTP on a free port by default; with `tls` ({ key, cert }), HTTPS
  // on `port` for the pages of `origin`.
  static async start({ tls, port = 0, origin } = {}) {
    const server = new this();
    server.reports = new Map();
    server.released = new Set();
    server.waiting = new Map();
    const answer = (request, response) => server.answer(request, response);
    server.http = tls ? createTlsServer(tls, answer) : createServer(answer);
    await new Promise((resolve, reject) => {
      server.http.once('error', reject);
      server.http.listen(port, '127.0.0.1', resolve);
    });
    server.origin = origin ?? `http://127.0.0.1:${server.http.address().port}`;
    return server;
  }

  url(path) {
    return `${this.origin}/${path}`;
  }

  async answer(request, response) {
    const url = new URL(request.url, this.origin);
    const [, kind, name] = /^\/(\w+)\/(.*)$/.exec(url.pathname) ?? [];
    try {
      if (kind === 'pages') {
        const body = await readFile(join(PAGES, name.replaceAll('/', '')));
        response.writeHead(200, { 'Content-Type': TYPES[name.split('.').pop()] ?? 'text/plain' });
        response.end(body);
      } else if (kind === 'report') {
        const text =
          request.method === 'POST' ? await readBody(request) : url.searchParams.get('value');
        this.reports.set(name, JSON.parse(text));
        response.writeHead(200, { 'Content-Type': 'text/plain' });
        response.end('reported');
      } else if (kind === 'wait') {
        if (this.released.has(name)) {
          response.end('go');
        } else {
          this.waiting.set(name, [...(this.waiting.get(name) ?? []), response]);
        }
      } else {
        response.writeHead(404);
        response.end();
      }
    } catch (error) {
      response.writeHead(500);
      response.end(String(error));
    }
  }

  // The last value reported under `name` for which `accept` holds.
  async report(name, accept = () => true) {
    return waitFor(`the page's report "${name}"`, () => {
      const value = this.reports.get(name);
      return value !== undefined && accept(value) ? { value } : undefined;
    }).then((found) => found.value);
  }

  // Forgets every report and release, for the next case.
  reset() {
    this.reports.clear();
    this.released.clear();
  }

  release(name) {
    this.released.add(name);
    for (const response of this.waiting.get(name) ?? []) response.end('go');
    this.waiting.delete(name);
  }

  async stop() {
    this.http.closeAllConnections();
    await new Promise((resolve) => this.http.close(resolve));
  }
}

async function readBody(request) {
  let body = '';
  for await (const chunk of request) body += chunk;
  return body;
}
