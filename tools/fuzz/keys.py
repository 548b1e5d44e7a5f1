#!/usr/bin/env python3
"""Writes tools/fuzz/json.dict: every object key and short string value used by the shipped
assets (prefabs, scenes, clips, controllers, the publisher configuration), as libFuzzer
dictionary entries. Run it after content changes: python3 tools/fuzz/keys.py"""
import json
import pathlib

root = pathlib.Path(__file__).resolve().parents[2]
words = set()


def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            words.add(key)
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
    elif isinstance(node, str) and len(node) <= 40:
        words.add(node)


for path in sorted((root / "assets").rglob("*.json")):
    walk(json.loads(path.read_text()))

tokens = ['"{"', '"}"', '"["', '"]"', '":"', '","', '"true"', '"false"', '"null"', '"1e400"',
          '"-0"', '"2147483648"', '"-2147483649"', '"1e-400"', '"\\\\u0000"']
lines = ["# JSON keys and names of the shipped assets, for the loader fuzz targets."]
lines += tokens
for word in sorted(words):
    escaped = json.dumps(word)[1:-1].replace("\\", "\\\\").replace('"', '\\"')
    lines.append('"\\"%s\\""' % escaped)
(root / "tools" / "fuzz" / "json.dict").write_text("\n".join(lines) + "\n")
print("json.dict: %d entries" % (len(lines) - 1))
