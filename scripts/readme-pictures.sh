#!/usr/bin/env bash
# Makes the README's pictures again from the built-in demo played at 960 x 640: docs/home.png as
# it is, the stage pictures in docs/stages/ shrunk to 480 x 320 (each pixel the mean of four).
#
#   scripts/readme-pictures.sh [BUILD_DIR]      (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/dev}/desktop/yumbelle
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$game" --headless --size 960x640 --shots "$tmp" --writable "$tmp/writable" \
  --storage "$tmp/storage" --log "$tmp/log.txt" >/dev/null 2>&1
cp "$tmp/02-home.png" docs/home.png
python3 - "$tmp" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        sys.exit("%s: not 8-bit RGB or RGBA" % path)
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(b"".join(chunks)), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows

def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

shots = {"home": "02-home", "cakepop-batter": "05-cakepop-stirring",
         "icecream-freezing": "21-icecream-fridge", "decoration": "11-cakepop-decorated",
         "eating": "12-cakepop-eating", "gallery": "26-gallery"}
for name, shot in shots.items():
    width, height, bpp, rows = read_png("%s/%s.png" % (sys.argv[1], shot))
    half = []
    for y in range(0, height - 1, 2):
        top, bottom, line = rows[y], rows[y + 1], bytearray()
        for x in range(0, width - 1, 2):
            for ch in range(3):
                i, j = x * bpp + ch, (x + 1) * bpp + ch
                line.append((top[i] + top[j] + bottom[i] + bottom[j] + 2) // 4)
        half.append(line)
    write_png("docs/stages/%s.png" % name, width // 2, height // 2, half)
PY
echo "README pictures made again in docs/"
