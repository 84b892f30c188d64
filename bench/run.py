#!/usr/bin/env python3
"""Measures qvrinfo against the reference program (bench/reference.c).

Both run inside an 80x25 pseudo-terminal. The driver plays the terminal: it
types keys one at a time, waits for what it sent to show, and answers nothing
else. The two programs are measured in one run, their samples interleaved,
and the table gives medians and the ratio of qvrinfo to the reference.

Standard library only. valgrind and strace are used when they are installed.
"""

import argparse
import os
import shutil
import sys
import tempfile

from lib import counts, timing
from lib.report import Table, median, ratio, us
from lib.screens import Targets
from lib.session import BenchError


def note(text):
    print(text, file=sys.stderr, flush=True)


def add_timings(table, progs, targets, args):
    note(f'start-up, {args.startups} runs each')
    start = timing.measure_startup(progs, targets, args.startups)
    note(f'round trips, {args.samples} each')
    rt, by, reads = timing.measure_round_trips(progs, targets, args.samples)

    tq, tr = median(start['qvrinfo']['time']), median(start['reference']['time'])
    table.add('start-up to "Option: "', us(tq), us(tr), f'{ratio(tq, tr):.2f}', goal='startup', value=ratio(tq, tr))
    for kind, what in (('invalid', 'round trip, invalid option'), ('card', 'round trip, number search card'),
                       ('echo', 'round trip, echoed key')):
        q, r = median(rt['qvrinfo'][kind]), median(rt['reference'][kind])
        table.add(what, us(q), us(r), f'{ratio(q, r):.2f}', goal='round_trip', value=ratio(q, r))
    bq, br = median(start['qvrinfo']['bytes']), median(start['reference']['bytes'])
    table.add('bytes, first frame', f'{bq:.0f}', f'{br:.0f}', f'{ratio(bq, br):.2f}')
    b = {n: {k: median(v) for k, v in by[n].items()} for n in progs}
    for kind, what, goal in (('invalid', 'bytes, invalid option (menu again)', 'bytes_invalid'),
                             ('card', f'bytes, card ({targets.card_text} of text)', 'bytes_card'),
                             ('echo', 'bytes, echoed key', 'bytes_echo')):
        q, r = b['qvrinfo'][kind], b['reference'][kind]
        scale = targets.card_text if kind == 'card' else 1.0
        table.add(what, f'{q:.0f}', f'{r:.0f}', f'{ratio(q, r):.2f}', goal=goal, value=q, scale=scale, unit='bytes')
    for kind, what in (('invalid', 'invalid option'), ('card', 'card'), ('echo', 'echoed key')):
        q, r = median(reads['qvrinfo'][kind]), median(reads['reference'][kind])
        table.add(f'pty reads per frame, {what}', f'{q:.2f}', f'{r:.2f}', '', goal='reads_per_frame', value=q)
    return start


def add_write_calls(table, progs, targets, workdir):
    note('write calls under strace -c')
    w = counts.measure_writes(progs, targets, workdir)
    for kind, what in (('invalid', 'invalid option'), ('card', 'search, each frame'), ('echo', 'echoed key')):
        q, r = w['qvrinfo'][kind], w['reference'][kind]
        table.add(f'write calls per frame, {what}', f'{q:.2f}', f'{r:.2f}', '', goal='writes_per_frame', value=q)


def add_instructions(table, progs, targets, workdir, here):
    note('instructions under callgrind')
    ins = counts.measure_instructions(progs, targets, workdir)
    q, r = ins['qvrinfo']['start'], ins['reference']['start']
    table.add('instructions, start-up (reference shared)', f'{q:,}', f'{r:,}', f'{ratio(q, r):.2f}')
    static = counts.static_reference(os.path.join(here, 'reference.c'), workdir)
    if static is not None:
        rs = counts.callgrind_parts([static], targets, [], workdir, 'read')[1]
        table.add('instructions, start-up (both static)', f'{q:,}', f'{rs:,}', f'{ratio(q, rs):.2f}',
                  goal='startup_instructions', value=ratio(q, rs))
    else:
        note('no static C library: no static reference')
    for kind, what, goal in (('invalid', 'instructions, invalid option (echo + Enter)', 'instructions_invalid'),
                             ('invalid_enter', 'instructions, invalid option Enter alone', None),
                             ('card', "instructions, card's own frame", 'instructions_card'),
                             ('echo', 'instructions, echoed key', 'instructions_echo')):
        q, r = ins['qvrinfo'][kind], ins['reference'][kind]
        table.add(what, f'{q:,.0f}', f'{r:,.0f}', f'+{q - r:,.0f}', goal=goal, value=q)
    q = ins['qvrinfo']['search']
    table.add('instructions, whole number search (y, n, 586, Enter)', f'{q:,.0f}', '', '',
              goal='instructions_search', value=q)
    q = counts.pipe_instructions(progs['qvrinfo'], workdir)
    table.add('instructions, whole search through a pipe', f'{q:,.0f}', '', '', goal='instructions_pipe', value=q)
    note('instructions per search, searches in a row')
    marginal = counts.measure_flatness(progs['qvrinfo'], targets, workdir, [1, 11, 101, 1001])
    first = marginal[0][2]
    for a, b, per in marginal:
        table.add(f'instructions per search, searches {a + 1}-{b}', f'{per:,.0f}', '', f'{ratio(per, first):.3f}',
                  goal='instructions_in_a_row', value=ratio(per, first))


def add_long_run(table, progs, targets, searches):
    window = min(200, max(1, searches // 2))
    note(f'{searches} searches in a row')
    start, end, m1, m2 = timing.measure_long_run(progs['qvrinfo'], targets, searches, window)
    for (long_, fresh), where in ((start, f'1-{window}'), (end, f'{searches - window + 1}-{searches}')):
        table.add(f'card round trip, searches {where} (against a new process)', us(long_), us(fresh),
                  f'{ratio(long_, fresh):.2f}', goal='long_run_card', value=ratio(long_, fresh))
    table.add(f'peak memory after {window} / {searches} searches', f'{m1} kB / {m2} kB', '', f'{ratio(m2, m1):.2f}',
              goal='long_run_memory', value=ratio(m2, m1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--qvrinfo', default=os.path.join(here, '..', 'build', 'qvrinfo'))
    parser.add_argument('--reference', default=os.path.join(here, '..', 'build', 'bench-reference'))
    parser.add_argument('--startups', type=int, default=50)
    parser.add_argument('--samples', type=int, default=1000)
    parser.add_argument('--searches', type=int, default=100000,
                        help='searches in a row for the long run (0 skips it)')
    args = parser.parse_args()
    progs = {'qvrinfo': os.path.abspath(args.qvrinfo), 'reference': os.path.abspath(args.reference)}
    for path in progs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f'{path}: not built')

    note('learning the screens')
    targets = Targets(progs['qvrinfo'], progs['reference'])
    table = Table('measure', 'qvrinfo', 'reference', 'ratio')
    start = add_timings(table, progs, targets, args)
    with tempfile.TemporaryDirectory(prefix='qvr-bench-') as workdir:
        if shutil.which('strace'):
            add_write_calls(table, progs, targets, workdir)
        else:
            note('strace is not installed: no write-call counts')
        if shutil.which('valgrind'):
            add_instructions(table, progs, targets, workdir, here)
        else:
            note('valgrind is not installed: no instruction counts')

    mq, mr = median(start['qvrinfo']['memory']), median(start['reference']['memory'])
    table.add('peak memory at the prompt (VmHWM)', f'{mq:.0f} kB', f'{mr:.0f} kB', f'{ratio(mq, mr):.2f}',
              goal='memory_prompt', value=ratio(mq, mr))
    sq, sr = os.path.getsize(progs['qvrinfo']), os.path.getsize(progs['reference'])
    table.add('binary size', f'{sq:,} B', f'{sr:,} B', f'{ratio(sq, sr):.1f}')
    if args.searches > 0:
        add_long_run(table, progs, targets, args.searches)
    table.print()


if __name__ == '__main__':
    try:
        main()
    except BenchError as error:
        sys.exit(f'bench: {error}')
