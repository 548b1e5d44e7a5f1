#!/usr/bin/env python3
"""Makes the static site of the browser build: the page (shell.html with the bundle's sizes),
the service worker (with the bundle's file list and a version from its contents), the web app
manifest and its icons, scaled from the game's own art (the first theme's environment picture)."""
import argparse
import hashlib
import json
import pathlib
import shutil
import struct
import zlib

BUNDLE_FILES = ["skytether.js", "skytether.worker.js", "skytether.wasm", "skytether.data"]
ICON_ART = "sprites/Environment0.png"
ICON_SIZES = [192, 512]


def read_png(path):
    """Width, height and RGBA rows of an 8-bit RGB or RGBA non-interlaced PNG."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 3:
            line = bytearray(b for px in range(width) for b in (*line[px * 3:px * 3 + 3], 255))
        rows.append(line)
    return width, height, rows


def write_png(path, size, pixel):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixel(x, y))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def make_icon(art, size, out):
    """The art scaled (bilinear) to a square icon, opaque: launchers draw their own mask."""
    width, height, rows = art

    def sample(x, y):
        fx = min(max((x + 0.5) * width / size - 0.5, 0), width - 1)
        fy = min(max((y + 0.5) * height / size - 0.5, 0), height - 1)
        x0, y0 = int(fx), int(fy)
        x1, y1 = min(x0 + 1, width - 1), min(y0 + 1, height - 1)
        tx, ty = fx - x0, fy - y0
        px = []
        for c in range(3):
            top = rows[y0][x0 * 4 + c] * (1 - tx) + rows[y0][x1 * 4 + c] * tx
            bottom = rows[y1][x0 * 4 + c] * (1 - tx) + rows[y1][x1 * 4 + c] * tx
            px.append(int(top * (1 - ty) + bottom * ty + 0.5))
        return (*px, 255)

    write_png(out, size, sample)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the web build's app folder")
    parser.add_argument("--site", required=True, help="the site folder to write")
    parser.add_argument("--assets", required=True, help="the game's assets folder")
    args = parser.parse_args()
    web = pathlib.Path(__file__).parent
    site = pathlib.Path(args.site)
    site.mkdir(parents=True, exist_ok=True)

    version = hashlib.sha256()
    bundle = {}
    for name in BUNDLE_FILES:
        source = pathlib.Path(args.build) / name
        shutil.copyfile(source, site / name)
        content = source.read_bytes()
        version.update(content)
        bundle[name.split(".")[-1] if name != "skytether.worker.js" else "worker"] = {
            "name": name, "size": len(content)}

    art = read_png(pathlib.Path(args.assets) / ICON_ART)
    for size in ICON_SIZES:
        make_icon(art, size, site / f"icon-{size}.png")
    manifest = {
        "name": "Skytether", "short_name": "Skytether", "start_url": "./", "scope": "./",
        "display": "fullscreen", "orientation": "portrait", "background_color": "#10161f",
        "theme_color": "#4a8fd8",
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png",
                   "purpose": "any maskable"} for s in ICON_SIZES],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")

    page = (web / "shell.html").read_text().replace("/*BUNDLE*/{}", json.dumps(bundle))
    version.update(page.encode())
    (site / "index.html").write_text(page)
    files = ["./"] + BUNDLE_FILES + ["manifest.webmanifest"] + [f"icon-{s}.png" for s in ICON_SIZES]
    worker = (web / "sw.js").read_text()
    worker = worker.replace('/*VERSION*/""', json.dumps(version.hexdigest()[:16]))
    worker = worker.replace("/*FILES*/[]", json.dumps(files))
    (site / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
