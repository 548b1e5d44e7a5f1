// The browser build in headless Chromium: the bot plays through touches, saves survive a closed
// browser, the offline copy starts the game, WebGL reports nothing, and the picture is the
// native one. Needs scripts/build-web page and the native game (SKY_NATIVE_GAME).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root, serve, profile, launch, webglErrors, gameUrl, attemptLine, finished } from "./browser.mjs";

const site = process.env.SKY_WEB_SITE || path.join(root, "build/web/site");
let server;
before(async () => { server = await serve(site); });
after(() => server && server.stop());

test("the bot clears level 1 by touches, and the next launch continues at level 2 from IndexedDB", async () => {
  const dir = profile();
  const args = "--autoplay --levels 1 --seed 1 --fixed-frame";
  // A small screen: the software rasteriser's cost is in the pixels, the bot's in the frames.
  const small = { width: 180, height: 320, deviceScaleFactor: 1 };
  let { context, messages } = await launch(dir, small);
  let page = context.pages()[0] || await context.newPage();
  await page.goto(gameUrl(server.url, args));
  const first = await attemptLine(page, 240000);
  assert.equal(first.level, 1);
  assert.equal(first.result, "completed");
  assert.equal(await finished(page, 30000), 0);
  // The save after the level reached IndexedDB before the browser goes.
  await page.waitForFunction(() => window.Module.skySaved > 0, null, { timeout: 10000 });
  const errors = webglErrors(messages);
  await context.close();

  ({ context, messages } = await launch(dir, small));
  page = context.pages()[0] || await context.newPage();
  await page.goto(gameUrl(server.url, args));
  const second = await attemptLine(page, 240000);
  assert.equal(second.level, 2, "the relaunched game starts where the saves left it");
  errors.push(...webglErrors(messages));
  await context.close();
  assert.deepEqual(errors, [], "WebGL reported errors");
});

test("after one visit the game starts from the offline copy, and knows it is offline", async () => {
  const dir = profile();
  let { context } = await launch(dir);
  let page = context.pages()[0] || await context.newPage();
  await page.goto(gameUrl(server.url, "--frames 5"));
  await finished(page, 60000);
  // The service worker has the whole bundle once it is active.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const names = await caches.keys();
      const cache = names.length && await caches.open(names[0]);
      if (cache && (await cache.keys()).length >= 8) return;
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  await context.close();

  const launched = await launch(dir);
  context = launched.context;
  await context.setOffline(true);
  page = context.pages()[0] || await context.newPage();
  await page.goto(gameUrl(server.url, "--frames 90"));
  assert.equal(await finished(page, 60000), 0);
  assert.ok(launched.messages.some((m) => m.includes("first frame drawn")), "the game drew");
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await context.close();
});

// Mean and share of clearly different pixels between two same-sized PNGs, measured in the page.
async function compare(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = async (png) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + png)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height)
      return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    let sum = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) ++far;
    }
    const pixels = x.width * x.height;
    return { mean: sum / (pixels * 3), far: far / pixels };
  }, [a.toString("base64"), b.toString("base64")]);
}

test("a web frame matches the native off-screen frame of the same seed and frame", async () => {
  const game = process.env.SKY_NATIVE_GAME || path.join(root, "build/dev/app/skytether");
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "web-picture-"));
  const args = ["--seed", "3", "--fixed-frame", "--frames", "45"];
  const nativePng = path.join(tmp, "native.png");
  execFileSync(game, [...args, "--data-dir", path.join(tmp, "data"), "--screenshot", nativePng],
    { env: { ...process.env, SDL_VIDEODRIVER: "offscreen" }, stdio: "ignore" });

  // The native window is 540x960; the page's canvas fills a 540x960 screen exactly.
  const { context, messages } = await launch(profile(), { width: 540, height: 960, deviceScaleFactor: 1 });
  const page = context.pages()[0] || await context.newPage();
  await page.goto(gameUrl(server.url, args.join(" ")));
  assert.equal(await finished(page, 60000), 0);
  const webPng = await page.locator("#canvas").screenshot();
  fs.writeFileSync(path.join(tmp, "web.png"), webPng);
  const diff = await compare(page, fs.readFileSync(nativePng), webPng);
  console.log(`# web vs native frame: ${JSON.stringify(diff)}`);
  await context.close();
  assert.equal(diff.size, undefined, `frame sizes differ: ${diff.size}`);
  // Red text (the old font upload) puts ~4% of the pixels far off; edges and shading differ a little.
  assert.ok(diff.far < 0.01 && diff.mean < 4, `web frame differs: ${JSON.stringify(diff)} (${tmp})`);
  assert.deepEqual(webglErrors(messages), []);
});
