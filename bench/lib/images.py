"""Test images made here, never read from anywhere: a header, a boot
block forged to the 6102's CRC-32 and a payload of few distinct bytes, so
that the data deflates as a game's does; and the zip archives that hold
them, written one deflate stream a member."""

import array
import struct
import zlib

CHECKED_END = 0x101000
BOOT_CRC_6102 = 0x90BB6CB5
SEED_6102 = 0xF8CA4DDC
MASK = 0xFFFFFFFF
MBIT = 1024 * 1024 // 8
FEW_BITS = bytes(b & 0x1F for b in range(256))


def forge_crc32(block, at, target):
    """The block with its four bytes at `at` chosen so its CRC-32 is target.

    CRC-32 is affine over GF(2): solve the 32 linear equations of the four
    bytes' 32 bits."""
    base = bytearray(block)
    base[at:at + 4] = b'\0\0\0\0'
    zero = zlib.crc32(base)
    columns = []
    for bit in range(32):
        trial = bytearray(base)
        trial[at + bit // 8] |= 1 << (bit % 8)
        columns.append(zlib.crc32(trial) ^ zero)
    # Gaussian elimination: rows are (value, chosen bits).
    rows = [(columns[bit], 1 << bit) for bit in range(32)]
    basis = {}
    for value, bits in rows:
        for pivot in sorted(basis, reverse=True):
            if value >> pivot & 1:
                value ^= basis[pivot][0]
                bits ^= basis[pivot][1]
        if value:
            basis[value.bit_length() - 1] = (value, bits)
    want, chosen = target ^ zero, 0
    for pivot in sorted(basis, reverse=True):
        if want >> pivot & 1:
            want ^= basis[pivot][0]
            chosen ^= basis[pivot][1]
    if want:
        raise SystemExit('cannot forge the boot block')
    base[at:at + 4] = chosen.to_bytes(4, 'little')
    assert zlib.crc32(base) == target
    return bytes(base)


def checksum_6102(image):
    """CRC1 and CRC2 of the checked megabyte, as the boot chip takes them."""
    t1 = t2 = t3 = t4 = t5 = t6 = SEED_6102
    words = struct.unpack('>%dI' % ((CHECKED_END - 0x1000) // 4), image[0x1000:CHECKED_END])
    for d in words:
        if t6 + d > MASK:
            t4 = (t4 + 1) & MASK
        t6 = (t6 + d) & MASK
        t3 ^= d
        s = d & 31
        r = ((d << s) | (d >> (32 - s))) & MASK if s else d
        t5 = (t5 + r) & MASK
        t2 ^= (t6 ^ d) if t2 < d else r
        t1 = (t1 + (d ^ t5)) & MASK
    return t6 ^ t4 ^ t3, t5 ^ t2 ^ t1


def make_payload(rng, image_size):
    """The image past its header and boot block: records of a repeated
    pattern with two bytes of their own, so it deflates about 70 to 1."""
    pattern = bytes(rng.randrange(256) for _ in range(1024))
    out = bytearray()
    while len(out) < image_size - 0x1000:
        record = bytearray(pattern)
        for _ in range(2):
            record[rng.randrange(1024)] = rng.randrange(256)
        out += record
    return bytes(out[:image_size - 0x1000])


def make_game_payload(rng, image_size):
    """The image past its header and boot block, deflating about as a
    game's does (about 2 to 1): blocks of 4 KiB, some noise (as
    sound or packed data), some of a few bits a byte (as tables and code),
    some an earlier block again with a few bytes changed (as graphics),
    some fill."""
    block, out = 4096, bytearray()
    while len(out) < image_size - 0x1000:
        kind = rng.random()
        if kind < 0.2:
            out += rng.randbytes(block)
        elif kind < 0.5:
            out += rng.randbytes(block).translate(FEW_BITS)
        elif kind < 0.85 and len(out) >= block:
            # From the last few blocks: deflate finds nothing further back.
            at = len(out) - rng.randrange(1, min(7, len(out) // block) + 1) * block
            again = bytearray(out[at:at + block])
            for _ in range(16):
                again[rng.randrange(block)] = rng.randrange(256)
            out += again
        else:
            out += bytes([rng.randrange(256)]) * block
    return bytes(out[:image_size - 0x1000])


def make_head(rng, payload):
    """The first 0x1000 bytes with a blank title, and the checksum pair."""
    head = bytearray(0x1000)
    head[0:4] = b'\x80\x37\x12\x40'
    head[4:16] = struct.pack('>III', 0x0F, 0x80000400, 0x1444)
    head[0x3B:0x3F] = b'NBXE'
    head[0x40:0x1000] = bytes(rng.randrange(256) for _ in range(0x1000 - 0x40))
    head[0x40:0x1000] = forge_crc32(head[0x40:0x1000], 0x100, BOOT_CRC_6102)
    crc1, crc2 = checksum_6102(bytes(head) + payload[:CHECKED_END - 0x1000])
    head[0x10:0x18] = struct.pack('>II', crc1, crc2)
    return head, (crc1, crc2)


def to_stored(data, order):
    """Big-endian bytes as a file in that order holds them."""
    if order == 'big-endian':
        return data
    words = array.array('H' if order == 'byte-swapped' else 'I', data)
    words.byteswap()
    return words.tobytes()


def crc32_from(start, bits, crc0):
    """The CRC-32 of fixed data from any start value: CRC-32 is affine in its
    start, so bits[b] (the data's CRC from 1 << b, less crc0, its CRC from
    zero) give it in 32 XORs rather than another pass over the data."""
    crc = crc0
    for bit in range(32):
        if start >> bit & 1:
            crc ^= bits[bit]
    return crc


def write_zip(path, member_name, stream, crc, size):
    """An archive of one deflated member; refuses to replace a file."""
    name = member_name.encode('ascii')
    local = struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 8, 0, 0x21, crc, len(stream), size, len(name), 0) + name
    central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(stream), size,
                          len(name), 0, 0, 0, 0, 0, 0) + name
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(stream), 0)
    with open(path, 'xb') as out:
        out.write(local)
        out.write(stream)
        out.write(central)
        out.write(end)
