// CPU per frame in play of the browser build, counted as ../shared/peer-bench/gameplay.sh counts the desktop
// games: headless Chromium at the browser's own frame rate (its animation frames, 60 a second), the game
// autoplaying chapter 1 of a world from a save with the tutorial played, the CPU ticks of Chromium's whole
// process tree (browser, renderer, GPU process and SwiftShader's workers) over a 10 s window after a 14 s
// settle, divided by the frames the game ran in it.
//   node bench/web_gameplay.mjs SIZE WORLD [SITE_DIR] [TAPWAY_SAVE]
// Prints one line: web SIZE world=W fps=.. cpu_pct=.. ms_cpu_per_frame=..
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');
const [size = '540x960', world = '1'] = process.argv.slice(2, 4);
const site = process.argv[4] || join(here, '../build/web');
const saveTool = process.argv[5] || join(here, '../build/release/bin/tapway-save');
const settle = Number(process.env.SETTLE || 14), win = Number(process.env.WIN || 10);
const [width, height] = size.split('x').map(Number);

// The seeded save, as gameplay.sh's: the tutorial played, the terms accepted, the first character owned.
const scratch = mkdtempSync(join(tmpdir(), 'tapway-web-seed-'));
writeFileSync(join(scratch, 'seed.json'),
  JSON.stringify({ PlayedTutorial: 1, LegalTermsAccepted: 1, CharatersLockState: [1, 0, 0, 0, 0, 0, 0, 0, 0] }));
const encoded = spawnSync(saveTool, ['encode', join(scratch, 'seed.json'), join(scratch, 'save.txt')],
  { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
if (encoded.status !== 0) throw new Error(`tapway-save encode failed: ${encoded.stderr}`);
const seed = Array.from(readFileSync(join(scratch, 'save.txt')));
rmSync(scratch, { recursive: true, force: true });

const clockTicks = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout.trim()) || 100;
function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = [root];
  for (let k = 0; k < tree.length; ++k) for (const [pid, parent] of parents) if (parent === tree[k]) tree.push(pid);
  return tree;
}
function ticks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += Number(fields[11]) + Number(fields[12]);
    } catch { /* gone meanwhile */ }
  }
  return total;
}

const server = spawn(process.execPath, [join(here, '../scripts/web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).trim())));
const browser = await chromium.launch({
  executablePath: process.env.TAPWAY_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
});
const page = await (await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 })).newPage();
// The first start stages the seeded save; the page puts it in place at the next start.
await page.goto(address);
await page.waitForFunction(() => window.Module && window.Module.tapwayPersist && window.Module.frames > 10, null, { timeout: 120000 });
await page.evaluate((bytes) => new Promise((resolve) => {
  window.Module.FS.writeFile(window.Module.tapwayImportPath, new Uint8Array(bytes));
  window.Module.tapwayPersist(resolve);
}), seed);
const args = ['--autoplay', '--world', world, '--chapter', '1', '--chapters', '1'];
const started = Date.now();
await page.goto(`${address}?args=${encodeURIComponent(args.join(' '))}`);
await page.waitForFunction(() => window.Module && window.Module.frames > 0, null, { timeout: 120000 });
await page.waitForTimeout(Math.max(0, settle * 1000 - (Date.now() - started)));
// Chromium's processes are this script's children, beside the static server.
const chromiumTree = () => processTree(process.pid).filter((pid) => pid !== process.pid && pid !== server.pid);
const t1 = ticks(chromiumTree()), f1 = await page.evaluate(() => window.Module.frames), w1 = process.hrtime.bigint();
await page.waitForTimeout(win * 1000);
const t2 = ticks(chromiumTree()), f2 = await page.evaluate(() => window.Module.frames);
const seconds = Number(process.hrtime.bigint() - w1) / 1e9;
await browser.close();
server.kill();

const fps = (f2 - f1) / seconds, cpu = ((t2 - t1) / clockTicks / seconds) * 100;
console.log(`web ${size} world=${world} fps=${fps.toFixed(1)} cpu_pct=${cpu.toFixed(0)} ms_cpu_per_frame=${(fps > 0 ? (cpu * 10) / fps : -1).toFixed(2)}`);
