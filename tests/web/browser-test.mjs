// Plays the browser build in headless Chromium as a phone would (touch, 540x960): the logo, the legal
// terms, the first character, the tutorial and level 1-1-1 played by touches; then a reload that keeps the progress, a
// screenshot held against the desktop build's same screen, and no error in the console.
//   node browser-test.mjs SITE_DIR DESKTOP_GAME OUT_DIR
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { comparePng, decodePng } from './png-compare.mjs';

const [site, desktopGame, outDir] = process.argv.slice(2);
if (!site || !desktopGame || !outDir) {
  console.error('usage: node browser-test.mjs SITE_DIR DESKTOP_GAME OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The static server, on a free port of 127.0.0.1.
const server = spawn(process.execPath, [join(here, '../../scripts/web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => resolve(String(d).trim()));
  server.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
});

const browser = await chromium.launch({
  executablePath: process.env.TAPWAY_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
    '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({
  viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const consoleErrors = [];
const log = [];
// While set, called at each tap the game advises (--advise-taps).
let following = null;
page.on('console', (m) => {
  log.push(m.text());
  if (following && /autoplayer: tap/.test(m.text())) following();
  if (m.type() === 'error') consoleErrors.push(m.text());
});
page.on('pageerror', (e) => consoleErrors.push(String(e)));
let dataArrived = 0, logoAt = 0;
page.on('requestfinished', (r) => { if (!dataArrived && r.url().endsWith('tapway.data')) dataArrived = Date.now(); });
page.on('console', (m) => { if (!logoAt && /Scene 'Startup' loaded/.test(m.text())) logoAt = Date.now(); });

const sleep = (ms) => page.waitForTimeout(ms);
async function waitForLog(pattern, ms, from = 0) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (log.slice(from).some((line) => pattern.test(line))) return true;
    await sleep(100);
  }
  return false;
}
async function tap(x, y, settle = 900) {
  await page.touchscreen.tap(x, y);
  await sleep(settle);
}
async function shot(name) {
  const path = join(outDir, name);
  await page.screenshot({ path });
  return path;
}
async function saveFile() {
  return page.evaluate(() => {
    const M = window.Module;
    return M.FS.analyzePath(M.tapwaySavePath).exists ? Array.from(M.FS.readFile(M.tapwaySavePath)) : null;
  });
}

// First start: the logo, then the main menu under the legal terms.
await page.goto(`${address}?args=--advise-taps`);
check(await waitForLog(/Scene 'Startup' loaded/, 60000), 'the logo scene starts');
await sleep(300);
await shot('web-logo.png');
console.log(`     the logo scene ${logoAt - dataArrived} ms after the resources arrived`);
// The anti-aliasing follows the browser's renderer as the desktop's does: none on SwiftShader, by its real name.
const samples = log.find((line) => /render: .*(anti-aliasing|multisampling)/.test(line)) || '';
console.log(`     ${samples}`);
check(/anti-aliasing off on the software rasterizer .*SwiftShader|\dx multisampling on (?!WebKit)/.test(samples),
      'the anti-aliasing is chosen by the browser\'s own renderer');
check(await waitForLog(/Scene 'MainMenu' loaded/, 30000), 'the main menu loads after the logo');
await sleep(2500);
// The page's own save button is not the game's: it stays out of the picture held against the desktop's.
await page.evaluate(() => { document.getElementById('save-tools').style.visibility = 'hidden'; });
const terms = await shot('web-legal-terms.png');
await page.evaluate(() => { document.getElementById('save-tools').style.visibility = ''; });

// The desktop build's same screen: a first start in a 540x960 window, drawn off-screen.
const dataDir = mkdtempSync(join(tmpdir(), 'tapway-desktop-'));
const desktopShot = join(outDir, 'desktop-legal-terms.png');
const desktop = spawnSync(desktopGame, ['--offscreen', '--window', '540x960', '--data-dir', dataDir, '--frames', '400',
  '--screenshot', desktopShot], { env: { ...process.env, ALSOFT_DRIVERS: 'null', ASAN_OPTIONS: 'detect_leaks=0' } });
rmSync(dataDir, { recursive: true, force: true });
check(desktop.status === 0, `the desktop build draws the same screen (${desktop.status} ${String(desktop.stderr).slice(-300)})`);
if (desktop.status === 0) {
  const diff = comparePng(readFileSync(terms), readFileSync(desktopShot), join(outDir, 'legal-terms-diff.png'));
  console.log(`     legal terms, browser against desktop: ${diff.differing} of ${diff.pixels} pixels differ by more than ${diff.tolerance}`);
  check(diff.sameSize && diff.differing / diff.pixels < 0.01, 'the browser draws the legal terms as the desktop does');
}

// Accept the terms, take the free first character, and start world 1's first level.
await tap(377.5, 700);
await shot('web-menu.png');
await tap(115, 470);
await tap(270, 670);
await shot('web-character.png');
await tap(480, 895, 1500);
await tap(270, 405, 1500);
const levelFrom = log.length;
await tap(120, 297.5);
check(await waitForLog(/Scene '.*' loaded/, 30000, levelFrom), 'level 1-1-1 loads');
await sleep(3000);
await shot('web-tutorial.png');

// The tutorial's chat boxes and prompts, then the level's turns and jumps: a touch at each moment the
// game's tap advisor names, as soon as it names it.
const playFrom = log.length;
// The advice repeats until the tap lands a few frames later; the roads keep their moves at least 0.3 s
// apart, so advice within 0.25 s of a tap is that tap's.
let taps = 0, lastTap = 0;
following = async () => {
  const now = Date.now();
  if (now - lastTap < 250) return;
  lastTap = now;
  ++taps;
  await page.touchscreen.tap(270, 480);
};
const completed = await waitForLog(/LEVEL COMPLETE !/, 240000, playFrom);
following = null;
const lost = log.slice(playFrom).filter((l) => /GAME OVER !/.test(l)).length;
check(completed && lost === 0, `level 1-1-1 is completed by ${taps} taps (${lost} lost runs)`);
await sleep(2500);
await shot('web-level-complete.png');

// The tab goes to the background as a phone's does: the game pauses and saves, and the save is copied
// to IndexedDB before anything else can end the page.
await page.evaluate(() => new Promise((resolve) => {
  const hidden = (value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  hidden(true);
  window.Module.tapwayPersist(() => { hidden(false); resolve(); });
}));
check(log.some((l) => /page hidden: pausing and saving/.test(l)), 'a hidden page pauses the game and saves');
const saved = await saveFile();
check(saved !== null && saved.length > 0, 'the progress is saved in the browser');
// The desktop's own save tool reads it: the same file format, the tutorial played, the terms accepted.
if (saved) {
  const savePath = join(outDir, 'GameData_001.txt');
  writeFileSync(savePath, Buffer.from(saved));
  const decoded = spawnSync(join(dirname(desktopGame), 'tapway-save'), ['decode', savePath], { encoding: 'utf8',
    env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  check(decoded.status === 0 && /"PlayedTutorial": *1/.test(decoded.stdout) && /"LegalTermsAccepted": *1/.test(decoded.stdout) &&
    /"AllLevelStars": *\[[1-3],/.test(decoded.stdout),
    `the desktop's save tool reads the browser's save (${decoded.status} ${String(decoded.stderr).slice(-200)})`);
}

// A reload continues where the player was: the save comes back from IndexedDB, byte for byte.
const reloadFrom = log.length;
await page.reload();
check(await waitForLog(/Scene 'MainMenu' loaded/, 60000, reloadFrom), 'the game starts again after a reload');
const reloaded = await saveFile();
check(reloaded !== null && saved !== null && reloaded.length === saved.length, 'the save survives the reload');
check(reloaded !== null && saved !== null && reloaded.every((b, i) => b === saved[i]), 'the reloaded save is the same bytes');
check(log.filter((l) => /Savegame file not found/.test(l)).length === 1, 'the reloaded game reads its save');
await sleep(2500);
// The legal terms were accepted: the menu comes up without them.
const after = await shot('web-after-reload.png');
const again = comparePng(readFileSync(after), readFileSync(terms), null);
check(again.differing / again.pixels > 0.05, 'the reloaded game does not ask for the legal terms again');

// The save moves between the browser and the desktop: exported as the desktop's file, and a file made by
// the desktop's save tool imported in its place at the next start.
await page.tap('#save-tools-toggle');
const downloading = page.waitForEvent('download');
await page.tap('#save-export');
const exported = readFileSync(await (await downloading).path());
check(reloaded !== null && exported.equals(Buffer.from(reloaded)), 'the exported save is the saved file');
const saveTool = join(dirname(desktopGame), 'tapway-save');
const toolEnv = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
const record = spawnSync(saveTool, ['decode', join(outDir, 'GameData_001.txt')], { encoding: 'utf8', env: toolEnv });
const richer = join(outDir, 'desktop-save.json'), desktopSave = join(outDir, 'desktop-GameData_001.txt');
writeFileSync(richer, record.stdout.replace(/"CurrencyPoints": *\d+/, '"CurrencyPoints": 777'));
const encoded = spawnSync(saveTool, ['encode', richer, desktopSave], { encoding: 'utf8', env: toolEnv });
check(encoded.status === 0, `the desktop's save tool writes a save to import (${encoded.stderr})`);
// A file that is not the game's save is refused with a message and the progress stays as it was.
const before = await saveFile();
const notSaves = [
  ['a text file', Buffer.from('these are not the bytes of a save\n')],
  ['half of a save', readFileSync(desktopSave).subarray(0, readFileSync(desktopSave).length >> 1)],
  ['an empty file', Buffer.alloc(0)],
];
for (const [what, bytes] of notSaves) {
  const from = log.length;
  await page.setInputFiles('#save-import', { name: 'GameData_001.txt', mimeType: 'text/plain', buffer: bytes });
  await sleep(1500);
  const said = await page.textContent('#save-message');
  const kept = await saveFile();
  const staged = await page.evaluate(() => window.Module.FS.analyzePath(window.Module.tapwayImportPath).exists);
  check(/not a (Tapway )?save/.test(said) && !staged && !log.slice(from).some((l) => /Scene '.*' loaded/.test(l)) &&
    kept !== null && before !== null && Buffer.from(kept).equals(Buffer.from(before)),
    `${what} is refused as an import and the progress is kept ("${said}")`);
}

const importFrom = log.length;
await page.setInputFiles('#save-import', desktopSave);
check(await waitForLog(/imported save file in place/, 60000, importFrom) &&
  await waitForLog(/Scene 'MainMenu' loaded/, 60000, importFrom), 'an imported save is put in place at the next start');
const imported = await saveFile();
writeFileSync(join(outDir, 'imported-GameData_001.txt'), Buffer.from(imported || []));
const readBack = spawnSync(saveTool, ['decode', join(outDir, 'imported-GameData_001.txt')], { encoding: 'utf8', env: toolEnv });
check(/"CurrencyPoints": *777/.test(readBack.stdout), 'the game plays on with the imported progress');
const keptAside = await page.evaluate(() => window.Module.FS.analyzePath(window.Module.tapwaySavePath + '.before-import').exists);
check(keptAside, 'the save it replaced is kept aside');

// A first start whose terms are accepted and at once reloaded: the game saves only as the page goes, and
// that save reaches IndexedDB before the page is gone.
{
  const fresh = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const p = await fresh.newPage();
  const lines = [];
  p.on('console', (m) => { lines.push(m.text()); if (m.type() === 'error') consoleErrors.push(m.text()); });
  p.on('pageerror', (e) => consoleErrors.push(String(e)));
  const menuLoads = () => lines.filter((l) => /Scene 'MainMenu' loaded/.test(l)).length;
  await p.goto(address);
  const until = Date.now() + 60000;
  while (menuLoads() < 1 && Date.now() < until) await p.waitForTimeout(100);
  await p.waitForTimeout(2500);
  await p.touchscreen.tap(377.5, 700);
  await p.waitForTimeout(300);
  const stored = () => p.evaluate(() => {
    const M = window.Module;
    return M && M.FS && M.FS.analyzePath(M.tapwaySavePath).exists ? Array.from(M.FS.readFile(M.tapwaySavePath)) : null;
  });
  check((await stored()) === null, 'nothing is saved before the page goes');
  await p.reload();
  while (menuLoads() < 2 && Date.now() < until + 60000) await p.waitForTimeout(100);
  const kept = await stored();
  let accepted = false;
  if (kept) {
    const keptPath = join(outDir, 'pagehide-GameData_001.txt');
    writeFileSync(keptPath, Buffer.from(kept));
    const decodedKept = spawnSync(join(dirname(desktopGame), 'tapway-save'), ['decode', keptPath], { encoding: 'utf8',
      env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
    accepted = /"LegalTermsAccepted": *1/.test(decodedKept.stdout);
  }
  check(menuLoads() === 2 && kept !== null && accepted, 'the save made as the page goes survives an immediate reload');
  await fresh.close();
}

// The road generator's scene: two fingers spread apart zoom in, brought together zoom back out.
{
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const p = await ctx.newPage();
  const lines = [];
  p.on('console', (m) => { lines.push(m.text()); if (m.type() === 'error') consoleErrors.push(m.text()); });
  p.on('pageerror', (e) => consoleErrors.push(String(e)));
  await p.goto(`${address}?args=${encodeURIComponent('--scene generator')}`);
  const until = Date.now() + 60000;
  while (!lines.some((l) => /Scene '.*' loaded/.test(l)) && Date.now() < until) await p.waitForTimeout(100);
  await p.waitForTimeout(2000);
  const cdp = await ctx.newCDPSession(p);
  const fingers = (spread) => [{ x: 270 - spread, y: 420, id: 1 }, { x: 270 + spread, y: 420, id: 2 }];
  async function pinch(from, to) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
    for (let k = 1; k <= 10; ++k) {
      await p.waitForTimeout(30);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + ((to - from) * k) / 10) });
    }
    await p.waitForTimeout(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await p.waitForTimeout(700);
  }
  const picture = (name) => p.screenshot({ path: join(outDir, name) });
  // The road and the trees are warm colours on a blue sky: zoomed in, they cover more of the picture.
  const warm = (png) => {
    const { width, height, rgba } = decodePng(png);
    let n = 0;
    for (let i = 0; i < width * height * 0.8; ++i) if (rgba[i * 4] > rgba[i * 4 + 2]) ++n;
    return n / (width * height * 0.8);
  };
  const start = await picture('web-generator.png');
  const still = await picture('web-generator-still.png');
  await pinch(60, 80);
  const zoomedIn = await picture('web-generator-zoomed-in.png');
  await pinch(80, 60);
  const back = await picture('web-generator-zoomed-back.png');
  const part = (a, b) => { const d = comparePng(a, b, null); return d.differing / d.pixels; };
  console.log(`     generator: still ${part(start, still).toFixed(4)}, zoomed in ${part(still, zoomedIn).toFixed(4)}, back ${part(still, back).toFixed(4)}; warm ${warm(still).toFixed(3)} -> ${warm(zoomedIn).toFixed(3)}`);
  check(part(start, still) < 0.02, 'the generator scene stands still without a touch');
  check(part(still, zoomedIn) > 0.05 && warm(zoomedIn) > warm(still) * 1.3, 'two fingers spread apart zoom the generator scene in');
  check(part(still, back) < 0.02, 'two fingers brought back together zoom it back as it was');
  await ctx.close();
}

check(consoleErrors.length === 0, `no error in the console${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
await browser.close();
server.kill();
if (failures.length) {
  console.error(`browser test: ${failures.length} failed`);
  process.exit(1);
}
console.log('browser test: all passed');
