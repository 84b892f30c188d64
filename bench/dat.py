#!/usr/bin/env python3
"""Measures `qvrinfo scan --dat` and `--verify` against C references.

Makes, in a temporary folder removed at the end, three collections of
zipped test images and one DAT (XML) that lists every image by its
big-endian size, CRC-32, MD5 and SHA-1:

  - 10,000 big-endian 32-Mbit images (--count): `scan --dat`, one job and
    every core, against bench/reference_dat.c in one process and as one
    process per core (the speed-up the machine itself gives in this run);
  - 1,000 byte-swapped 32-Mbit images (--swapped): `scan --dat --jobs 1`
    against the same reference, which inflates each, swaps it and takes
    its CRC-32;
  - 100 big-endian 512-Mbit images (--verify-count): `scan --dat --verify
    --jobs 1` against bench/reference_verify.c (CRC-32, MD5 and SHA-1 one
    after another), and `identify --verify` of one of them against
    inflating it alone.

Every measure is taken --samples times, interleaved, on a warm page cache;
the table gives medians. Rows of an option qvrinfo does not have yet say
"not built"; the references run regardless.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from lib.families import Family, make_tree, write_dat, write_size_list
from lib.images import MBIT
from lib.report import NOT_BUILT, Table, ratio, seconds
from lib.runs import has_options, peak_memory, timed


def make_sets(root, args):
    """The three collections, the DAT and the references' size list."""
    sets, roms, first = {}, [], 0
    for name, seed, mbit, order, count in (('big-endian', 1, 32, 'big-endian', args.count),
                                           ('byte-swapped', 2, 32, 'byte-swapped', args.swapped),
                                           ('verify', 3, 512, 'big-endian', args.verify_count)):
        if count <= 0:
            continue
        family = Family(seed, mbit * MBIT, order, game_like=name != 'big-endian')
        folder = os.path.join(root, name)
        sets[name] = (folder, make_tree(folder, family, count, first), first)
        roms += [(first + i, family.facts(first + i)) for i in range(count)]
        first += count
    dat, size_list = os.path.join(root, 'bench.dat'), os.path.join(root, 'bench.list')
    write_dat(dat, 'Bench system', roms)
    write_size_list(size_list, roms)
    return sets, dat, size_list, dict(roms)


def check_references(args, sets, size_list, facts):
    """Both references must find every image before they are timed; this
    also warms the page cache."""
    for name, (folder, files, _) in sets.items():
        if name == 'verify':
            continue
        out = subprocess.run([args.reference_dat, size_list] + files, cwd=folder, capture_output=True,
                             text=True).stdout.split()
        found = out[1::2]
        if len(found) != len(files) or not all(f.isdigit() for f in found):
            raise SystemExit(f'the DAT reference did not match every {name} image: {out[:4]}')
    if 'verify' in sets:
        folder, files, first = sets['verify']
        out = subprocess.run([args.reference_verify] + files, cwd=folder, capture_output=True,
                             text=True).stdout.splitlines()
        want = [f'{f} {facts[first + i]["crc"]} {facts[first + i]["md5"]} {facts[first + i]["sha1"]}'
                for i, f in enumerate(files)]
        if out != want:
            raise SystemExit(f'the verify reference computed other hashes: {out[:1]} for {want[:1]}')


def plan(args, sets, dat, size_list, cores):
    """Each measure: its commands, started together, and their folder;
    None for what qvrinfo cannot do yet."""
    q = args.qvrinfo
    has_dat = has_options(q, 'scan', '--dat')
    has_verify = has_options(q, 'scan', '--dat', '--verify')
    # The reading is measured here, so no run is answered from the cache.
    reading = ['--no-cache'] if has_options(q, 'scan', '--no-cache') else []
    scan = [q, 'scan'] + reading
    runs = {}
    if 'big-endian' in sets:
        folder, files, _ = sets['big-endian']
        runs['dat reference, one process'] = ([[args.reference_dat, size_list] + files], folder)
        runs['dat reference, one per core'] = ([[args.reference_dat, size_list] + files[i::cores]
                                                for i in range(cores) if files[i::cores]], folder)
        runs['scan --dat --jobs 1'] = ([scan + ['--dat', dat, '--jobs', '1', '.']], folder) if has_dat else None
        runs['scan --dat, every core'] = (([scan + ['--dat', dat, '--jobs', str(cores), '.']], folder)
                                          if has_dat else None)
    if 'byte-swapped' in sets:
        folder, files, _ = sets['byte-swapped']
        runs['dat reference, byte-swapped'] = ([[args.reference_dat, size_list] + files], folder)
        runs['scan --dat --jobs 1, byte-swapped'] = (([scan + ['--dat', dat, '--jobs', '1', '.']], folder)
                                                     if has_dat else None)
    if 'verify' in sets:
        folder, files, _ = sets['verify']
        runs['verify reference'] = ([[args.reference_verify] + files], folder)
        runs['verify reference, one per core'] = ([[args.reference_verify] + files[i::cores]
                                                   for i in range(cores) if files[i::cores]], folder)
        for jobs, name in (('1', 'scan --dat --verify --jobs 1'), (str(cores), 'scan --dat --verify, every core')):
            runs[name] = ([scan + ['--dat', dat, '--verify', '--jobs', jobs, '.']], folder) if has_verify else None
        runs['inflate one image alone'] = ([[args.reference_verify, '--inflate-only', files[0]]], folder)
        identify = [q, 'identify'] + reading + (['--dat', dat] if has_options(q, 'identify', '--dat') else [])
        runs['identify --verify of one image'] = (([identify + ['--verify', files[0]]], folder)
                                                  if has_options(q, 'identify', '--verify') else None)
    return runs


def measure(runs, samples):
    times = {name: [] for name, run in runs.items() if run}
    for _ in range(samples):
        for name in times:
            commands, folder = runs[name]
            times[name].append(timed(commands, folder))
    return {name: statistics.median(t) for name, t in times.items()}


def speed_ups(table, runs, median, cores, scan, reference):
    """Every core against one job, held to the speed-up the machine gives the
    reference run as one process per core; and what each job costs."""
    if f'{reference}, one per core' not in median:
        return
    one_process = median[reference] if reference in median else median[f'{reference}, one process']
    machine = one_process / median[f'{reference}, one per core']
    one_job, every_core = f'{scan} --jobs 1', f'{scan}, every core'
    table.add(f'{scan} --jobs {cores} (every core)', seconds(median.get(every_core)),
              seconds(median[f'{reference}, one per core']), '')
    table.add(f'speed-up the machine gives ({reference})', '', f'{machine:.2f}', '')
    if every_core not in median:
        table.add(f'speed-up of {scan}, every core', NOT_BUILT, '', '')
        return
    speedup = median[one_job] / median[every_core]
    table.add(f'speed-up of {scan}, every core', f'{speedup:.2f}', '', '', goal='dat_speedup', value=speedup,
              scale=machine)
    one, every = (peak_memory(runs[name][0][0], runs[name][1]) for name in (one_job, every_core))
    if one is not None:
        # The DAT and the report are the same in both runs: the difference is the jobs'.
        per_job = (every - one) / 1024 / max(1, cores - 1)
        table.add(f'peak memory, {one_job}', f'{one / 1024:.1f} MiB', '', '')
        table.add(f'memory of each job past the first, {scan}', f'{per_job:.2f} MiB', '', '',
                  goal='dat_memory_per_job', value=per_job)


def report(runs, median, args, cores):
    """The table: each qvrinfo figure against its reference, and the goal."""
    table = Table(f'measure (medians of {args.samples})', 'qvrinfo', 'reference', 'ratio')
    table.add('cores of the machine', f'{cores}', '', '')
    pairs = (('scan --dat --jobs 1', 'dat reference, one process', 'dat_scan',
              f'scan --dat --jobs 1, {args.count:,} big-endian'),
             ('scan --dat --jobs 1, byte-swapped', 'dat reference, byte-swapped', 'dat_scan_swapped',
              f'scan --dat --jobs 1, {args.swapped:,} byte-swapped'),
             ('scan --dat --verify --jobs 1', 'verify reference', 'dat_verify',
              f'scan --dat --verify --jobs 1, {args.verify_count:,} of 512 Mbit'),
             ('identify --verify of one image', 'inflate one image alone', 'identify_verify',
              'identify --verify of one 512-Mbit image'))
    for ours, theirs, goal, what in pairs:
        if theirs not in median:
            continue
        q, r = median.get(ours), median[theirs]
        if q is None:
            table.add(what, NOT_BUILT, seconds(r), '')
            continue
        table.add(what, seconds(q), seconds(r), f'{ratio(q, r):.2f}', goal=goal, value=ratio(q, r))
    speed_ups(table, runs, median, cores, 'scan --dat', 'dat reference')
    speed_ups(table, runs, median, cores, 'scan --dat --verify', 'verify reference')
    table.print()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, '..', 'build')
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--qvrinfo', default=os.path.join(build, 'qvrinfo'))
    parser.add_argument('--reference-dat', default=os.path.join(build, 'bench-reference-dat'))
    parser.add_argument('--reference-verify', default=os.path.join(build, 'bench-reference-verify'))
    parser.add_argument('--count', type=int, default=10000, help='big-endian 32-Mbit archives (default 10000)')
    parser.add_argument('--swapped', type=int, default=1000, help='byte-swapped 32-Mbit archives (default 1000)')
    parser.add_argument('--verify-count', type=int, default=100, help='512-Mbit archives (default 100)')
    parser.add_argument('--samples', type=int, default=3, help='runs of each measure (default 3)')
    parser.add_argument('--cores', type=int, default=os.cpu_count(), help='processes and jobs for every core')
    args = parser.parse_args()
    for name in ('qvrinfo', 'reference_dat', 'reference_verify'):
        setattr(args, name, os.path.abspath(getattr(args, name)))
        if not os.access(getattr(args, name), os.X_OK):
            sys.exit(f'{getattr(args, name)}: not built')
    cores = max(1, args.cores)

    root = tempfile.mkdtemp(prefix='qvr-dat-bench-')
    try:
        made = time.perf_counter()
        sets, dat, size_list, facts = make_sets(root, args)
        print(f'{args.count:,} + {args.swapped:,} archives of 32-Mbit images and {args.verify_count:,} of 512 Mbit, '
              f'made in {time.perf_counter() - made:.0f} s; {cores} cores', flush=True)
        check_references(args, sets, size_list, facts)
        runs = plan(args, sets, dat, size_list, cores)
        median = measure(runs, args.samples)
        report(runs, median, args, cores)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
