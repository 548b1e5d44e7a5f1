// The headless game built for node (scripts/build-web node): the bot clears seeded levels, the
// same seed gives the same attempt lines from run to run, and the same lines as the native game
// (SKY_NATIVE_GAME): physics, maths and random draws give the same bits in wasm as natively.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// Not from browser.mjs: this test needs node alone, no browser driver.
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

const game = path.join(process.env.SKY_WEB_NODE_BUILD || path.join(root, "build/web-node"), "app/skytether.js");
const nativeGame = process.env.SKY_NATIVE_GAME || path.join(root, "build/dev/app/skytether");

// The attempt lines of one headless bot run, by node (the default) or by the native game.
function attempts(seed, levels, { native = false, extra = [] } = {}) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "web-node-"));
  const args = ["--headless", "--autoplay", "--levels", String(levels), "--seed", String(seed),
    "--data-dir", data, "--online", ...extra];
  const [program, programArgs] = native ? [nativeGame, args] : ["node", [game, ...args]];
  const out = execFileSync(program, programArgs, { stdio: ["ignore", "pipe", "ignore"] });
  fs.rmSync(data, { recursive: true, force: true });
  return out.toString().split("\n").filter((line) => line.startsWith("{")).map((line) => JSON.parse(line));
}

test("the bot clears seeded levels in node, the same lines every run", () => {
  const first = attempts(1, 4);
  assert.deepEqual(first.map((a) => a.level), [1, 2, 3, 4]);
  for (const a of first) assert.equal(a.result, "completed", JSON.stringify(a));
  assert.deepEqual(attempts(1, 4), first);
});

test("node plays every seeded level exactly as the native game does", () => {
  const runs = [1, 2, 3].map((seed) => ({ seed, levels: 8, extra: [] }));
  // A boss level, with the camera's framing in the lines.
  runs.push({ seed: 2, levels: 1, extra: ["--bot", "play", "--level-template", "boss_level_01",
    "--framing", "--still"] });
  // The newcomer's aim and reaction draws, on the same boss level.
  runs.push({ seed: 2, levels: 1, extra: ["--bot", "newcomer", "--level-template", "boss_level_01",
    "--framing", "--still"] });
  for (const { seed, levels, extra } of runs) {
    const web = attempts(seed, levels, { extra });
    assert.equal(web.length, levels, `seed ${seed} ${extra.join(" ")}`);
    assert.deepEqual(web, attempts(seed, levels, { native: true, extra }), `seed ${seed} ${extra.join(" ")}`);
  }
});
