// Frame time of the gameplay scene (world 1 chapter 1, autoplayed, 540x960) in the browser build, in
// headless Chromium with its frame rate unlimited (WebGL 2 on SwiftShader), beside the desktop build's
// off-screen frame time on the same machine (Mesa's llvmpipe), both with start-up taken out.
//   node bench/web_frame_time.mjs [SITE_DIR] [DESKTOP_GAME] [SECONDS]
// Needs tests/web's playwright-core (cd tests/web && npm ci) and a built build/web (./web.sh).
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');
const site = process.argv[2] || join(here, '../build/web');
const game = process.argv[3] || join(here, '../build/release/bin/tapway');
const seconds = Number(process.argv[4] || 10);
const level = ['--world', '1', '--chapter', '1', '--level', '1', '--autoplay'];

function desktopSeconds(frames) {
  const data = mkdtempSync(join(tmpdir(), 'tapway-bench-'));
  const start = process.hrtime.bigint();
  const run = spawnSync(game, ['--offscreen', ...level, '--window', '540x960', '--frames', String(frames), '--data-dir', data],
    { env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  const end = process.hrtime.bigint();
  rmSync(data, { recursive: true, force: true });
  // Status 1 only says the chapter was not finished in that many frames.
  if (run.status !== 0 && run.status !== 1) throw new Error(`desktop game failed: ${run.stderr}`);
  return Number(end - start) / 1e9;
}

const short = 120, long = 720;
const desktopMs = ((desktopSeconds(long) - desktopSeconds(short)) * 1000) / (long - short);

const server = spawn(process.execPath, [join(here, '../scripts/web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).trim())));
const browser = await chromium.launch({
  executablePath: process.env.TAPWAY_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
    '--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
const page = await (await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 })).newPage();
await page.goto(`${address}?args=${encodeURIComponent(level.join(' '))}`);
await page.waitForFunction(() => window.Module && window.Module.frames > 120, null, { timeout: 120000 });
const webMs = await page.evaluate((s) => new Promise((resolve) => {
  const f0 = window.Module.frames, t0 = performance.now();
  setTimeout(() => resolve((performance.now() - t0) / (window.Module.frames - f0)), s * 1000);
}), seconds);
await browser.close();
server.kill();

console.log('gameplay frame, world 1 chapter 1 autoplayed, 540x960');
console.log(`  desktop build, off-screen (llvmpipe):        ${desktopMs.toFixed(2)} ms`);
console.log(`  browser build, headless Chromium (SwiftShader): ${webMs.toFixed(2)} ms`);
console.log(`  ratio browser / desktop:                     ${(webMs / desktopMs).toFixed(2)}`);
