// The headless game built for node (scripts/build-web node): the bot clears seeded levels, and
// the same seed gives the same attempt lines from run to run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root } from "./browser.mjs";

const game = path.join(process.env.SKY_WEB_NODE_BUILD || path.join(root, "build/web-node"), "app/skytether.js");

function attempts(seed, levels) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "web-node-"));
  const out = execFileSync("node", [game, "--headless", "--autoplay", "--levels", String(levels),
    "--seed", String(seed), "--data-dir", data, "--online"], { stdio: ["ignore", "pipe", "ignore"] });
  return out.toString().trim().split("\n").map((line) => JSON.parse(line));
}

test("the bot clears seeded levels in node, the same lines every run", () => {
  const first = attempts(1, 4);
  assert.deepEqual(first.map((a) => a.level), [1, 2, 3, 4]);
  for (const a of first) assert.equal(a.result, "completed", JSON.stringify(a));
  assert.deepEqual(attempts(1, 4), first);
});
