// Serves a folder on 127.0.0.1 as any static host should serve the site: the right types, gzip
// where the browser takes it, and each page's content security policy as a header too, with
// frame-ancestors (which a page's own <meta> cannot set); nothing outside the folder is reachable.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';
import {createHash} from 'node:crypto';
import {gzipSync} from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
const kCompressed = new Set([
  '.html',
  '.js',
  '.mjs',
  '.css',
  '.json',
  '.webmanifest',
  '.wasm',
  '.svg',
  '.txt',
]);

// The policy a page states in its <meta>, as a header, with framing by other sites refused.
function pagePolicy(html) {
  const meta = /<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/.exec(
    html.toString('utf8'),
  );
  return `${meta ? meta[1] + '; ' : ''}frame-ancestors 'none'`;
}

function headers(file, body) {
  const type = extname(file);
  const result = {
    'Content-Type': kTypes[type] ?? 'application/octet-stream',
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache', // the service worker keeps the files; it must see new ones
    Vary: 'Accept-Encoding',
  };
  if (type === '.html') result['Content-Security-Policy'] = pagePolicy(body);
  return result;
}

// Starts serving `root` on `port` (0: any free one); resolves to the server once it listens.
export function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const head = headers(file, body);
    // A validator, so that a browser that has the file already is told it has not changed.
    head.ETag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
    if (request.headers['if-none-match'] === head.ETag) {
      response.writeHead(304, {ETag: head.ETag, 'Cache-Control': head['Cache-Control']}).end();
      return;
    }
    if (
      kCompressed.has(extname(file)) &&
      /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')
    ) {
      body = gzipSync(body);
      head['Content-Encoding'] = 'gzip';
    }
    head['Content-Length'] = body.length;
    response.writeHead(200, head);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// Run as a program: node web/serve.mjs FOLDER [PORT] serves FOLDER until stopped.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port = '8000'] = process.argv.slice(2);
  const server = await serve(root, Number(port));
  console.log(`serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
