#!/usr/bin/env python3
"""Writes a RAR 4 archive of stored files and folders: make_rar4.py OUT DIR."""
import os
import struct
import sys
import time
import zlib


def crc16(data):
    return zlib.crc32(data) & 0xFFFF


def dos_time(t):
    lt = time.localtime(t)
    return ((lt.tm_year - 1980) << 25 | lt.tm_mon << 21 | lt.tm_mday << 16
            | lt.tm_hour << 11 | lt.tm_min << 5 | lt.tm_sec // 2)


def block(kind, flags, body, add=b""):
    head = struct.pack("<BHH", kind, flags, 7 + len(body)) + body
    return struct.pack("<H", crc16(head)) + head + add


def member(path, name):
    st = os.lstat(path)
    is_dir = os.path.isdir(path)
    data = b"" if is_dir else open(path, "rb").read()
    raw = name.encode()
    flags = 0x8000 | (0x00E0 if is_dir else 0) | 0x0200  # long block, dir, UTF-8 name
    body = struct.pack("<IIBIIBBHI", len(data), len(data), 3, zlib.crc32(data),
                       dos_time(st.st_mtime), 20, 0x30, len(raw), st.st_mode & 0xFFFF)
    return block(0x74, flags, body + raw, data)


def main():
    out, top = sys.argv[1], sys.argv[2]
    parts = [b"Rar!\x1a\x07\x00", block(0x73, 0, b"\0" * 6)]
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for n in sorted(dirs) + sorted(files):
            path = os.path.join(root, n)
            parts.append(member(path, os.path.relpath(path, top)))
    parts.append(block(0x7B, 0x4000, b""))
    open(out, "wb").write(b"".join(parts))


main()
