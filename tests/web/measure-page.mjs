// Measures the page in headless Chromium (software WebGL): time to the first frame and frames per
// second of a run, optionally a screenshot. A command, not a test:
//   node tests/web/measure-page.mjs --args="--autoplay --level-template level_04 --fixed-frame --frames 600"
//        [--size 540x960] [--scale 1] [--screenshot out.png]
// Serves build/web/site itself.
import path from "node:path";
import { parseArgs } from "node:util";
import { root, serve, profile, launch, gameUrl, finished, webglErrors } from "./browser.mjs";

const { values } = parseArgs({ options: {
  args: { type: "string", default: "--autoplay --seed 1 --fixed-frame --frames 600" },
  size: { type: "string", default: "540x960" },
  scale: { type: "string", default: "1" },
  screenshot: { type: "string" },
} });
const [width, height] = values.size.split("x").map(Number);
const server = await serve(path.join(root, "build/web/site"));
const { context, messages } = await launch(profile(), { width, height, deviceScaleFactor: Number(values.scale) });
try {
  const page = context.pages()[0] || await context.newPage();
  const opened = Date.now();
  await page.goto(gameUrl(server.url, values.args));
  await page.waitForFunction(() => window.Module && window.Module.skyStarted, null, { timeout: 60000, polling: 10 });
  const started = Date.now();
  const code = await finished(page, 600000);
  const first = messages.find((m) => m.includes("first frame drawn")) || "";
  const summary = messages.find((m) => m.startsWith('{"frames"')) || "{}";
  if (values.screenshot) await page.screenshot({ path: values.screenshot });
  console.log(JSON.stringify({ exit: code, downloadAndStartMs: started - opened,
    firstFrameAfterMainMs: Number((/(\d+) ms/.exec(first) || [])[1]), ...JSON.parse(summary),
    webglErrors: webglErrors(messages).length }));
} finally {
  await context.close();
  server.stop();
}
