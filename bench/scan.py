#!/usr/bin/env python3
"""Measures `qvrinfo scan` over a collection against the C reference.

Makes a collection in a temporary folder (removed at the end): by default
10,000 zip archives, each of one 32-Mbit test image whose data deflates
well, in a tree of folders. Then, on a warm page cache and interleaved:

  - the reference (bench/reference_identify.c) over every file, one process;
  - the reference as one process per core side by side, each over its share:
    the speed-up the machine itself gives in this run;
  - qvrinfo scan --jobs 1, and qvrinfo scan with every core (the default).

Prints medians, the goals and whether each is met, and the peak memory of
the scan with every core. Standard library only; the images are made here
(a header, a boot block forged to the 6102's CRC-32, a payload of few
distinct bytes), never read from anywhere.
"""

import argparse
import json
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

IMAGE_SIZE = 32 * 1024 * 1024 // 8   # 32 Mbit
CHECKED_END = 0x101000
BOOT_CRC_6102 = 0x90BB6CB5
SEED_6102 = 0xF8CA4DDC
MASK = 0xFFFFFFFF
GNU_TIME = '/usr/bin/time'


# --------------------------------------------------------------------------
# The test image: every file shares its boot block and payload, so the
# checksum is computed once; each has its own title, outside the checked
# bytes, so no two files are the same.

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


def make_payload(rng):
    """The image past its header and boot block: records of a repeated
    pattern with two bytes of their own, so it deflates about 70 to 1."""
    pattern = bytes(rng.randrange(256) for _ in range(1024))
    out = bytearray()
    while len(out) < IMAGE_SIZE - 0x1000:
        record = bytearray(pattern)
        for _ in range(2):
            record[rng.randrange(1024)] = rng.randrange(256)
        out += record
    return bytes(out[:IMAGE_SIZE - 0x1000])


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


class Collection:
    """Writes the archives: each member's deflate stream is its own head,
    flushed, then the payload's stream, compressed once for all files."""

    def __init__(self, rng):
        self.payload = make_payload(rng)
        self.head, self.pair = make_head(rng, self.payload)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        self.payload_stream = packer.compress(self.payload) + packer.flush()
        # CRC-32 is affine in its starting value: the payload's CRC from
        # any start is a few XORs, not another pass over 4 MiB.
        self.payload_crc0 = zlib.crc32(self.payload, 0)
        self.payload_crc_bits = [zlib.crc32(self.payload, 1 << b) ^ self.payload_crc0 for b in range(32)]

    def member(self, title):
        head = bytearray(self.head)
        head[0x20:0x34] = title.encode('ascii').ljust(20)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        stream = packer.compress(bytes(head)) + packer.flush(zlib.Z_FULL_FLUSH) + self.payload_stream
        start = zlib.crc32(head)
        crc = self.payload_crc0
        for bit in range(32):
            if start >> bit & 1:
                crc ^= self.payload_crc_bits[bit]
        return stream, crc

    def write_zip(self, path, member_name, title):
        stream, crc = self.member(title)
        name = member_name.encode('ascii')
        local = struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 8, 0, 0x21, crc, len(stream), IMAGE_SIZE,
                            len(name), 0) + name
        central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(stream),
                              IMAGE_SIZE, len(name), 0, 0, 0, 0, 0, 0) + name
        end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(stream), 0)
        with open(path, 'xb') as out:
            out.write(local)
            out.write(stream)
            out.write(central)
            out.write(end)


def make_collection(root, count):
    """count archives in folders of 100, ten of those to a folder above."""
    collection = Collection(random.Random(20261222))
    files = []
    for i in range(count):
        folder = os.path.join('set%02d' % (i // 1000), 'part%02d' % (i // 100 % 10))
        if i % 100 == 0:
            os.makedirs(os.path.join(root, folder))
        relative = os.path.join(folder, 'bench%05d.zip' % i)
        collection.write_zip(os.path.join(root, relative), 'bench%05d.z64' % i, 'BENCH IMAGE %05d' % i)
        files.append(relative)
    return files, collection.pair


# --------------------------------------------------------------------------
# Runs.

def check_status(command, status):
    # The reference fails on nothing here; the scan says 1: every image is unknown.
    if status not in (0, 1):
        raise SystemExit('%s ended with status %d' % (command[0], status))


def timed(commands, cwd):
    """Starts every command at once; seconds until the last has ended."""
    start = time.perf_counter()
    procs = [subprocess.Popen(c, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for c in commands]
    for p in procs:
        p.wait()
    elapsed = time.perf_counter() - start
    for c, p in zip(commands, procs):
        check_status(c, p.returncode)
    return elapsed


def peak_memory(command, cwd):
    """The command's peak resident set in KiB, through GNU time: a child of
    this Python process would count the interpreter's pages it was forked
    with. None without /usr/bin/time."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    with tempfile.NamedTemporaryFile('r') as report:
        status = subprocess.run([GNU_TIME, '-f', '%M', '-o', report.name] + command, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        check_status(command, status)
        return int(report.read().split()[-1])


def check_answers(qvrinfo, reference, root, files, pair):
    """Both programs must give the pair the images carry before they are timed."""
    want = '%08X %08X' % pair
    out = subprocess.run([reference] + files[:50], cwd=root, capture_output=True, text=True).stdout.split('\n')
    if not all(line.endswith(want) for line in out if line):
        raise SystemExit('the reference computed another pair: %s' % out[:2])
    doc = json.loads(subprocess.run([qvrinfo, 'scan', '--json', '.'], cwd=root, capture_output=True).stdout)
    summary = doc['summary']
    if summary['images'] != len(files) or summary['errors'] != 0 or summary['unknown'] != len(files):
        raise SystemExit('the scan did not read every image: %s' % summary)
    if any(u['intact'] is not True or u['header_crc'] != want.split() for u in doc['unknown']):
        raise SystemExit('the scan judged an image otherwise than the reference')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--qvrinfo', required=True)
    parser.add_argument('--reference', required=True, help='bench/reference_identify.c, built')
    parser.add_argument('--count', type=int, default=10000, help='archives in the collection (default 10000)')
    parser.add_argument('--samples', type=int, default=3, help='runs of each measure (default 3)')
    parser.add_argument('--cores', type=int, default=os.cpu_count(), help='processes and jobs for every core')
    args = parser.parse_args()
    qvrinfo, reference = os.path.abspath(args.qvrinfo), os.path.abspath(args.reference)
    cores = args.cores

    root = tempfile.mkdtemp(prefix='qvr-scan-bench-')
    try:
        made = time.perf_counter()
        files, pair = make_collection(root, args.count)
        size = sum(os.path.getsize(os.path.join(root, f)) for f in files)
        print('%d archives of 32-Mbit images, %.0f MB on disk, made in %.0f s; %d cores'
              % (len(files), size / 1e6, time.perf_counter() - made, cores), flush=True)
        check_answers(qvrinfo, reference, root, files, pair)   # also warms the page cache

        shares = [files[i::cores] for i in range(cores)]
        scan_one = [qvrinfo, 'scan', '--jobs', '1', '.']
        scan_every = [qvrinfo, 'scan', '--jobs', str(cores), '.']
        runs = {
            'reference, one process': [[reference] + files],
            'reference, one per core': [[reference] + s for s in shares if s],
            'scan --jobs 1': [scan_one],
            'scan, every core': [scan_every],
        }
        times = {name: [] for name in runs}
        for _ in range(args.samples):
            for name, commands in runs.items():
                times[name].append(timed(commands, root))
        median = {name: statistics.median(t) for name, t in times.items()}
        one_job, every_core = peak_memory(scan_one, root), peak_memory(scan_every, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    machine = median['reference, one process'] / median['reference, one per core']
    scan_speedup = median['scan --jobs 1'] / median['scan, every core']
    single = median['scan --jobs 1'] / median['reference, one process']
    rows = [
        ('cores of the machine', '%d' % cores, '', ''),
        ('reference over every file, one process', '%.2f s' % median['reference, one process'], '', ''),
        ('reference, %d processes side by side' % cores, '%.2f s' % median['reference, one per core'], '', ''),
        ('scan --jobs 1', '%.2f s' % median['scan --jobs 1'], '', ''),
        ('scan --jobs %d (every core)' % cores, '%.2f s' % median['scan, every core'], '', ''),
        ('scan --jobs 1 against the reference', '%.2f' % single, '<= 1.20', single <= 1.20),
        ('speed-up the machine gives (reference)', '%.2f' % machine, '', ''),
        ('speed-up of scan, every core', '%.2f' % scan_speedup, '>= %.2f (0.9 x)' % (0.9 * machine),
         scan_speedup >= 0.9 * machine),
    ]
    if one_job is not None:
        # What the jobs cost beyond the report, which both runs hold alike.
        per_job = (every_core - one_job) / 1024 / max(1, cores - 1)
        rows += [
            ('peak memory, scan --jobs 1', '%.1f MiB' % (one_job / 1024), '', ''),
            ('peak memory, scan with every core', '%.1f MiB' % (every_core / 1024), '', ''),
            ('memory of each job past the first', '%.2f MiB' % per_job, '<= 2 MiB', per_job <= 2.0),
        ]
    head = ('measure (%d files, medians of %d)' % (len(files), args.samples), 'figure', 'goal', 'met')
    table = [head] + [(a, b, c, {True: 'yes', False: 'NO', '': ''}[d]) for a, b, c, d in rows]
    widths = [max(len(r[i]) for r in table) for i in range(4)]
    for i, row in enumerate(table):
        print('| ' + ' | '.join(cell.ljust(w) for cell, w in zip(row, widths)) + ' |')
        if i == 0:
            print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
    return 0


if __name__ == '__main__':
    sys.exit(main())
