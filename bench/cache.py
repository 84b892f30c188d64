#!/usr/bin/env python3
"""Measures the scan's cache against a walk that calls stat on every file.

Makes, in a temporary folder removed at the end, 10,000 zipped big-endian
32-Mbit images (--count) in folders of 100 and a DAT that lists them, then,
--samples times, interleaved, on a warm page cache:

  - bench/reference_stat.c over the tree, in one process and as one process
    per core (each over its share of the folders);
  - a second scan of the unchanged tree, `scan` and `scan --dat --verify`,
    with --jobs 1 and with every core;
  - a first scan (the cache emptied before it) against the same scan with
    --no-cache, every core;
  - a scan after 1 % of the files were replaced by others of the same size,
    against scanning those files alone with --no-cache plus the second scan.

qvrinfo gets a home and a cache folder of its own (HOME, XDG_CACHE_HOME,
LOCALAPPDATA) inside the temporary folder; a first scan is one after those
are emptied. Rows of an option qvrinfo does not have yet say "not built";
the reference runs regardless.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from lib.families import Family, make_tree, write_dat
from lib.images import MBIT
from lib.report import NOT_BUILT, Table, ratio, seconds
from lib.runs import has_options, timed


# The cache's timestamp tick and a margin (the README's cache section).
RACY_TICK = 2.1


class Collection:
    def __init__(self, root, count):
        self.root = root
        self.tree = os.path.join(root, 'collection')
        self.family = Family(4, 32 * MBIT, 'big-endian', game_like=False)
        self.files = make_tree(self.tree, self.family, count)
        self.folders = sorted({os.path.dirname(f) for f in self.files})
        self.dat = os.path.join(root, 'bench.dat')
        write_dat(self.dat, 'Bench system', [(i, self.family.facts(i)) for i in range(count)])
        # Every hundredth file changes, and is copied alone where its
        # reading can be timed by itself.
        self.changing = self.files[::100]
        self.changed_only = os.path.join(root, 'changed-only')
        os.makedirs(self.changed_only)
        self.home = os.path.join(root, 'home')
        self.env = dict(os.environ, HOME=self.home, XDG_CACHE_HOME=os.path.join(self.home, 'cache'),
                        LOCALAPPDATA=os.path.join(self.home, 'local'))
        self.empty_cache()

    def empty_cache(self):
        shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(os.path.join(self.home, 'cache'))

    def change(self, variant):
        """Replaces each changing file by an image of the same size with
        other last bytes, in the tree and in the folder of changed files."""
        for relative in self.changing:
            number = int(os.path.basename(relative)[4:10])
            for path in (os.path.join(self.tree, relative),
                         os.path.join(self.changed_only, os.path.basename(relative))):
                if os.path.exists(path):
                    os.unlink(path)
                self.family.write(path, 'game%06d.z64' % number, number, variant)


def check_reference(reference, collection):
    out = subprocess.run([reference, '.'], cwd=collection.tree, capture_output=True, text=True).stdout
    if not out.startswith(f'{len(collection.files)} files'):
        raise SystemExit(f'the stat walk counted otherwise: {out.strip()}')


def measure(args, c, cores):
    q, env = args.qvrinfo, c.env
    has_cache = has_options(q, 'scan', '--no-cache')
    modes = {'scan': []}
    if has_options(q, 'scan', '--dat', '--verify'):
        modes['scan --dat --verify'] = ['--dat', c.dat, '--verify']
    every = str(cores)
    walk_one = [[args.reference_stat, '.']]
    walk_cores = [[args.reference_stat] + c.folders[i::cores] for i in range(cores) if c.folders[i::cores]]
    times = {}

    def take(name, commands, cwd=c.tree):
        times.setdefault(name, []).append(timed(commands, cwd, env))

    # A file read within the file system's timestamp tick after it was
    # written is read again by the next scan (the cache's racily clean
    # rule): the second scans measure files older than that.
    time.sleep(RACY_TICK)
    for sample in range(args.samples):
        take('walk, one process', walk_one)
        take('walk, one per core', walk_cores)
        if not has_cache:
            continue
        for mode, extra in modes.items():
            scan = [q, 'scan', *extra]
            timed([scan + ['.']], c.tree, env)  # the cache made whole for this mode
            for jobs in ('1', every):
                take(f'second {mode} {jobs}', [scan + ['--jobs', jobs, '.']])
            take(f'no-cache {mode}', [scan + ['--no-cache', '--jobs', every, '.']])
            c.empty_cache()
            take(f'first {mode}', [scan + ['--jobs', every, '.']])
            c.change(sample + 1)
            take(f'changed {mode}', [scan + ['--jobs', every, '.']])
            take(f'changed alone {mode}', [scan + ['--no-cache', '--jobs', every, '.']], c.changed_only)
            time.sleep(RACY_TICK)  # the changed files old enough for the next sample
    return {name: statistics.median(t) for name, t in times.items()}, has_cache


def report(median, has_cache, args, cores, count):
    table = Table(f'measure ({count:,} files, medians of {args.samples})', 'qvrinfo', 'reference', 'ratio')
    walk = {'1': median['walk, one process'], str(cores): median['walk, one per core']}
    for mode in ('scan', 'scan --dat --verify'):
        for jobs in ('1', str(cores)):
            what = f'second {mode}, --jobs {jobs}'
            q = median.get(f'second {mode} {jobs}')
            if q is None:
                table.add(what, NOT_BUILT, seconds(walk[jobs]), '')
            else:
                table.add(what, seconds(q), seconds(walk[jobs]), f'{ratio(q, walk[jobs]):.2f}',
                          goal='cache_second_scan', value=ratio(q, walk[jobs]))
    for mode in ('scan', 'scan --dat --verify'):
        first, plain = median.get(f'first {mode}'), median.get(f'no-cache {mode}')
        what = f'first {mode} against --no-cache, every core'
        if first is None:
            table.add(what, NOT_BUILT, '', '')
        else:
            table.add(what, seconds(first), seconds(plain), f'{ratio(first, plain):.2f}', goal='cache_first_scan',
                      value=ratio(first, plain))
    changing = max(1, count // 100)
    for mode in ('scan', 'scan --dat --verify'):
        changed = median.get(f'changed {mode}')
        what = f'{mode}, {changing:,} of the files changed, every core'
        if changed is None:
            table.add(what, NOT_BUILT, '', '')
            continue
        floor = median[f'changed alone {mode}'] + median[f'second {mode} {cores}']
        table.add(what, seconds(changed), seconds(floor), f'{ratio(changed, floor):.2f}', goal='cache_changed',
                  value=ratio(changed, floor))
    if not has_cache:
        table.add('(qvrinfo scan has no --no-cache yet)', '', '', '')
    table.print()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, '..', 'build')
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--qvrinfo', default=os.path.join(build, 'qvrinfo'))
    parser.add_argument('--reference-stat', default=os.path.join(build, 'bench-reference-stat'))
    parser.add_argument('--count', type=int, default=10000, help='archives in the collection (default 10000)')
    parser.add_argument('--samples', type=int, default=3, help='runs of each measure (default 3)')
    parser.add_argument('--cores', type=int, default=os.cpu_count(), help='processes and jobs for every core')
    args = parser.parse_args()
    for name in ('qvrinfo', 'reference_stat'):
        setattr(args, name, os.path.abspath(getattr(args, name)))
        if not os.access(getattr(args, name), os.X_OK):
            sys.exit(f'{getattr(args, name)}: not built')
    cores = max(1, args.cores)
    if args.count < 100:
        sys.exit('--count: at least 100, so that 1 % of the files is a file')

    root = tempfile.mkdtemp(prefix='qvr-cache-bench-')
    try:
        made = time.perf_counter()
        collection = Collection(root, args.count)
        print(f'{args.count:,} archives of 32-Mbit images, made in {time.perf_counter() - made:.0f} s; {cores} cores',
              flush=True)
        check_reference(args.reference_stat, collection)
        median, has_cache = measure(args, collection, cores)
        report(median, has_cache, args, cores, args.count)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
