// Debian's nginx serving a folder with packaging/web/nginx.conf, for the hosting test and the
// Lighthouse benchmark: one foreground process with a prefix of its own under /tmp, on a free
// port of 127.0.0.1.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const EXAMPLE = path.join(here, '../../packaging/web/nginx.conf');
const NGINX = process.env.NGINX || '/usr/sbin/nginx';
const MIME_TYPES = '/etc/nginx/mime.types';
// Where Debian's libnginx-mod-http-brotli-static puts the module (modules-available names it
// relative to nginx's own prefix, /usr/share/nginx, whose modules/ leads to /usr/lib/nginx).
const BROTLI_MODULE = ['/usr/lib/nginx/modules', '/usr/share/nginx/modules']
    .map((dir) => path.join(dir, 'ngx_http_brotli_static_module.so'));

const running = new Map();  // child -> its prefix
// Whatever ends this process, no nginx of it stays behind, nor its folder.
function killAll() {
  for (const [child, prefix] of running) {
    child.kill('SIGKILL');
    fs.rmSync(prefix, {recursive: true, force: true});
  }
}
process.on('exit', killAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    killAll();
    process.kill(process.pid, signal);
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The example server block with its placeholders filled: the page's folder and one port of
// the loopback. Fails when the example no longer has the lines it replaces.
export function exampleFor(root, port) {
  const text = fs.readFileSync(EXAMPLE, 'utf8');
  const roots = text.match(/^\s*root\s+[^;]*;.*PLACEHOLDER.*$/gm) || [];
  const listens = text.match(/^\s*listen\s+[^;]*;.*$/gm) || [];
  if (roots.length !== 1 || listens.length === 0) {
    throw new Error(`${EXAMPLE}: expected one root line marked PLACEHOLDER and listen lines`);
  }
  let first = true;
  return text.replace(roots[0], `    root ${root};`)
      .replace(/^\s*listen\s+[^;]*;.*$/gm, () => {
        const line = first ? `    listen 127.0.0.1:${port};` : '';
        first = false;
        return line;
      });
}

function topLevel(prefix, module) {
  return `load_module ${module};
pid ${prefix}/nginx.pid;
error_log stderr warn;
daemon off;
master_process off;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path ${prefix}/body;
  proxy_temp_path ${prefix}/proxy;
  fastcgi_temp_path ${prefix}/fastcgi;
  uwsgi_temp_path ${prefix}/uwsgi;
  scgi_temp_path ${prefix}/scgi;
  include vasul.conf;
}
`;
}

async function answers(url) {
  try {
    await fetch(url, {method: 'HEAD'});
    return true;
  } catch {
    return false;
  }
}

// nginx serving root (an absolute folder) with the example; resolves to {url, warnings, stop}
// once it answers. stop() ends it and resolves when it has gone. warnings holds what nginx
// said on starting (e.g. a duplicate type).
export async function startNginx(root) {
  if (!fs.existsSync(NGINX)) {
    throw new Error(`no nginx at ${NGINX}: scripts/install-deps nginx libnginx-mod-http-brotli-static`);
  }
  const module = BROTLI_MODULE.find((f) => fs.existsSync(f));
  if (!module) {
    throw new Error(`no brotli static module in ${BROTLI_MODULE.join(' or ')}: ` +
                    'scripts/install-deps libnginx-mod-http-brotli-static');
  }
  root = path.resolve(root);
  for (let attempt = 1; ; ++attempt) {
    const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'vasul-nginx-'));
    const port = await freePort();
    fs.mkdirSync(path.join(prefix, 'conf'));
    fs.copyFileSync(MIME_TYPES, path.join(prefix, 'conf/mime.types'));
    fs.writeFileSync(path.join(prefix, 'conf/vasul.conf'), exampleFor(root, port));
    fs.writeFileSync(path.join(prefix, 'conf/nginx.conf'), topLevel(prefix, module));
    const child = spawn(NGINX, ['-p', prefix, '-c', 'conf/nginx.conf', '-e', 'stderr'],
                        {stdio: ['ignore', 'ignore', 'pipe']});
    running.set(child, prefix);
    let said = '';
    child.stderr.on('data', (d) => { said += d; });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => {
      running.delete(child);
      fs.rmSync(prefix, {recursive: true, force: true});
      resolve(code ?? signal);
    }));
    const url = `http://127.0.0.1:${port}/`;
    let status = null;
    exited.then((s) => { status = s; });
    const deadline = Date.now() + 10000;
    while (status === null && Date.now() < deadline && !(await answers(url))) {
      await new Promise((r) => setTimeout(r, 50));
    }
    if (status === null && await answers(url)) {
      const stop = () => {
        if (status === null) child.kill('SIGTERM');
        return exited;
      };
      return {url, warnings: said.trim(), stop};
    }
    child.kill('SIGKILL');
    await exited;
    // Another program may have taken the port between the probe and nginx: try another.
    if (!/Address already in use/.test(said) || attempt === 3) {
      throw new Error(`nginx did not start (${status ?? 'no answer in 10 s'}): ${said.trim()}`);
    }
  }
}
