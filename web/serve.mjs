// Serves the web build's folder: its files only (nothing outside it, no listing), packed with
// gzip for browsers that take it, never cached stale; and /ping, the small request the game's
// connectivity probe times in a browser (it cannot ping). Node's own modules only.
//
//   node web/serve.mjs --root build-web [--port 8080] [--host 127.0.0.1]
import { createServer } from "node:http";
import { promises as fs } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".css": "text/css; charset=utf-8", ".txt": "text/plain; charset=utf-8",
};
// Only the page's own files are served: what a build of it writes.
// and what a test puts beside it for the game to fetch (feeds/).
const served = /^\/(index\.html|waterpark\.(js|wasm|data)|feeds\/[A-Za-z0-9_.-]+)$/;

export function startServer({ root, port = 8080, host = "127.0.0.1", quiet = false, onRequest = null }) {
  const packed = new Map();  // path -> { mtimeMs, gz }
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://page");
    if (onRequest) onRequest(req.method, url.pathname);
    res.setHeader("Cache-Control", "no-cache");
    res.setHeader("X-Content-Type-Options", "nosniff");
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    if (url.pathname === "/ping") {
      res.writeHead(204, { "Cache-Control": "no-store" }).end();
      return;
    }
    const name = url.pathname === "/" ? "/index.html" : url.pathname;
    if (!served.test(name)) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const file = path.join(root, name);
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const type = types[path.extname(file)] || "application/octet-stream";
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    let body;
    if (gzip) {
      let p = packed.get(file);
      if (!p || p.mtimeMs !== stat.mtimeMs) {
        p = { mtimeMs: stat.mtimeMs, gz: zlib.gzipSync(await fs.readFile(file), { level: 9 }) };
        packed.set(file, p);
      }
      body = p.gz;
      res.setHeader("Content-Encoding", "gzip");
      res.setHeader("Vary", "Accept-Encoding");
    } else {
      body = await fs.readFile(file);
    }
    res.writeHead(200, { "Content-Type": type, "Content-Length": body.length });
    res.end(req.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      if (!quiet) console.log(`web: serving ${root} on http://${host}:${server.address().port}/`);
      resolve(server);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const value = (flag, fallback) => {
    const i = args.indexOf(flag);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = path.resolve(value("--root", "build-web"));
  const port = Number(value("--port", "8080"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`web: --port ${value("--port")} is not a port number`);
    process.exit(2);
  }
  startServer({ root, port, host: value("--host", "127.0.0.1") }).catch((e) => {
    console.error(`web: cannot serve on port ${port}: ${e.message}`);
    process.exit(2);
  });
}
