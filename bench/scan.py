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
import subprocess
import sys
import tempfile
import time
import zlib

from lib.images import MBIT, crc32_from, make_head, make_payload, write_zip
from lib.report import Table
from lib.runs import has_options, peak_memory, timed

IMAGE_SIZE = 32 * MBIT


# --------------------------------------------------------------------------
# The test image: every file shares its boot block and payload, so the
# checksum is computed once; each has its own title, outside the checked
# bytes, so no two files are the same.

class Collection:
    """Writes the archives: each member's deflate stream is its own head,
    flushed, then the payload's stream, compressed once for all files."""

    def __init__(self, rng):
        self.payload = make_payload(rng, IMAGE_SIZE)
        self.head, self.pair = make_head(rng, self.payload)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        self.payload_stream = packer.compress(self.payload) + packer.flush()
        # The payload's CRC-32 from any start (see crc32_from).
        self.payload_crc0 = zlib.crc32(self.payload, 0)
        self.payload_crc_bits = [zlib.crc32(self.payload, 1 << b) ^ self.payload_crc0 for b in range(32)]

    def member(self, title):
        head = bytearray(self.head)
        head[0x20:0x34] = title.encode('ascii').ljust(20)
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        stream = packer.compress(bytes(head)) + packer.flush(zlib.Z_FULL_FLUSH) + self.payload_stream
        return stream, crc32_from(zlib.crc32(head), self.payload_crc_bits, self.payload_crc0)

    def write_zip(self, path, member_name, title):
        stream, crc = self.member(title)
        write_zip(path, member_name, stream, crc, IMAGE_SIZE)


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
        # The reading is measured here, so no run is answered from the cache.
        reading = ['--no-cache'] if has_options(qvrinfo, 'scan', '--no-cache') else []
        scan_one = [qvrinfo, 'scan', '--jobs', '1'] + reading + ['.']
        scan_every = [qvrinfo, 'scan', '--jobs', str(cores)] + reading + ['.']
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
    table = Table('measure (%d files, medians of %d)' % (len(files), args.samples), 'figure')
    table.add('cores of the machine', '%d' % cores)
    table.add('reference over every file, one process', '%.2f s' % median['reference, one process'])
    table.add('reference, %d processes side by side' % cores, '%.2f s' % median['reference, one per core'])
    table.add('scan --jobs 1', '%.2f s' % median['scan --jobs 1'])
    table.add('scan --jobs %d (every core)' % cores, '%.2f s' % median['scan, every core'])
    table.add('scan --jobs 1 against the reference', '%.2f' % single, goal='scan_one_job', value=single)
    table.add('speed-up the machine gives (reference)', '%.2f' % machine)
    table.add('speed-up of scan, every core', '%.2f' % scan_speedup, goal='scan_speedup', value=scan_speedup,
              scale=machine)
    if one_job is not None:
        # What the jobs cost beyond the report, which both runs hold alike.
        per_job = (every_core - one_job) / 1024 / max(1, cores - 1)
        table.add('peak memory, scan --jobs 1', '%.1f MiB' % (one_job / 1024))
        table.add('peak memory, scan with every core', '%.1f MiB' % (every_core / 1024))
        table.add('memory of each job past the first', '%.2f MiB' % per_job, goal='scan_memory_per_job',
                  value=per_job)
    table.print()
    return 0


if __name__ == '__main__':
    sys.exit(main())
