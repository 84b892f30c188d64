#!/usr/bin/env python3
"""Writes the seed corpus of the images target: short images in the three
byte orders, and zip archives of them (stored, deflated, several members,
ZIP64, sizes after the data) with Python's zipfile. One member inflates
past the checked megabyte so that the fuzzer starts where the checksum
runs. No real image: headers and zeros. The files land in
fuzz/corpus/images/."""
import io
import pathlib
import struct
import zipfile

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "images"
CHECKED_END = 0x101000


def header(title=b"FUZZ SEED"):
    head = bytearray(0x40)
    head[0:4] = bytes([0x80, 0x37, 0x12, 0x40])
    struct.pack_into(">III", head, 4, 0x0F, 0x80000400, 0x144C)
    struct.pack_into(">II", head, 0x10, 0xB6D0CAA0, 0xE3F493C8)
    head[0x20:0x34] = title.ljust(20)
    head[0x3B:0x3F] = b"NFZE"
    return bytes(head)


def image(size):
    return (header() + bytes(range(256)) * 16)[:size].ljust(size, b"\0")


def reorder(data, order):
    if order == "v64":
        return b"".join(data[i + 1:i + 2] + data[i:i + 1] for i in range(0, len(data) - 1, 2))
    if order == "n64":
        return b"".join(data[i:i + 4][::-1] for i in range(0, len(data) - 3, 4))
    return data


def archive(members, compression=zipfile.ZIP_DEFLATED, force_zip64=False, stream=False):
    class Unseekable(io.RawIOBase):
        def __init__(self):
            self.buffer = bytearray()

        def writable(self):
            return True

        def write(self, b):
            self.buffer += b
            return len(b)

    target = Unseekable() if stream else io.BytesIO()
    with zipfile.ZipFile(target, "w", compression) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name)
            info.compress_type = compression
            with z.open(info, "w", force_zip64=force_zip64) as f:
                f.write(data)
    return bytes(target.buffer) if stream else target.getvalue()


SEEDS = {
    "image_z64": image(0x1100),
    "image_v64": reorder(image(0x1100), "v64"),
    "image_n64": reorder(image(0x1100), "n64"),
    "image_header_only": image(0x40),
    "zip_stored": archive([("a.z64", image(0x1100))], zipfile.ZIP_STORED),
    "zip_deflated_megabyte": archive([("big.z64", image(CHECKED_END + 0x100))]),
    "zip_several": archive([("readme.txt", b"text"), ("a.v64", reorder(image(0x1000), "v64")),
                            ("b.n64", reorder(image(0x800), "n64"))]),
    "zip_zip64": archive([("a.z64", image(0x1100))], force_zip64=True),
    "zip_streamed": archive([("a.z64", image(0x1100)), ("b.txt", b"b")], stream=True),
    "zip_empty": archive([]),
}

OUT.mkdir(parents=True, exist_ok=True)
for name, data in SEEDS.items():
    (OUT / name).write_bytes(data)
