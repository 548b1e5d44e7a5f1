// What the page tests share: the site served with its headers, and Debian's Chromium driven by
// playwright-core (never a browser of its own download).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, "../..");

export function chromiumPath() {
  if (process.env.SKY_CHROMIUM) return process.env.SKY_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH (set SKY_CHROMIUM to its path)");
}

// Flags that keep a headless Chromium quiet on a machine without a network or a GPU.
const flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];

// Serves `site` on a free loopback port; resolves to { url, stop }.
export function serve(site) {
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`${site} has no page: run scripts/build-web page first`);
  const server = spawn("python3", [path.join(root, "web/serve.py"), site, "--port", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const match = /served at (\S+)/.exec(chunk.toString());
      if (match) resolve({ url: match[1], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// A browser profile of its own, kept between launches (IndexedDB, the service worker's cache).
export function profile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "web-profile-"));
}

export async function launch(userDataDir, view = { width: 450, height: 800, deviceScaleFactor: 1 }) {
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(), headless: true, args: flags,
    viewport: { width: view.width, height: view.height }, deviceScaleFactor: view.deviceScaleFactor,
    isMobile: true, hasTouch: true,
  });
  const messages = [];
  context.on("console", (m) => messages.push(m.text()));
  context.on("weberror", (e) => messages.push("page error: " + e.error().message));
  return { context, messages };
}

// WebGL's own complaints (errors, not the driver's performance notes).
export function webglErrors(messages) {
  return messages.filter((m) => /WebGL: |GL_INVALID|INVALID_(ENUM|VALUE|OPERATION)/.test(m) &&
    !/Performance/.test(m));
}

export function gameUrl(base, args) {
  return args ? `${base}?args=${encodeURIComponent(args)}` : base;
}

// Waits for the game's first attempt line on the page and returns it parsed.
export async function attemptLine(page, timeout) {
  const handle = await page.waitForFunction(
    () => (window.Module && window.Module.skyLines || []).find((l) => l.startsWith('{"level"')),
    null, { timeout, polling: 250 });
  return JSON.parse(await handle.jsonValue());
}

export async function finished(page, timeout) {
  await page.waitForFunction(() => window.Module && window.Module.skyExitCode !== undefined, null,
    { timeout, polling: 100 });
  return page.evaluate(() => window.Module.skyExitCode);
}
