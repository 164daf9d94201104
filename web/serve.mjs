// A static file server on 127.0.0.1 for the built page (build/web), with
// no special headers: what any static host gives. Used by `make web-serve`
// and by the browser test.
//
//   node web/serve.mjs [FOLDER] [PORT]      (port 0 or none: any free port)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Serves `root` (and, under /extra/, the files of `extra` if given). The
// promise gives { server, port, close() }.
export function startServer(root, port = 0, extra = null) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    let folder = base;
    if (extra && urlPath.startsWith('/extra/')) {
      folder = path.resolve(extra);
      urlPath = urlPath.slice('/extra'.length);
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const file = path.resolve(folder, '.' + urlPath);
    // Nothing outside the served folder, whatever the address says.
    if (file !== folder && !file.startsWith(folder + path.sep)) {
      res.writeHead(403).end('forbidden');
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        server,
        port: server.address().port,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 0);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`No page in ${root}: run make web first`);
    process.exit(1);
  }
  const { port: actual } = await startServer(root, port);
  console.log(`Serving ${path.resolve(root)} at http://127.0.0.1:${actual}/ (Ctrl+C stops)`);
}
