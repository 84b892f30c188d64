"""Every goal of the benchmarks, in one table: what is measured, the figure
that is held to the goal, its limit and the limit's unit. The drivers name
a goal by its key; the printer shows the goal and whether it is met, and
`python3 bench/goals.py` prints this table for the READMEs."""

from dataclasses import dataclass

AT_MOST, AT_LEAST, EXACTLY, WITHIN = '<=', '>=', '==', 'flat'

# Units whose figures are whole counts, printed without decimals.
COUNTED = ('bytes', 'reads', 'write calls', 'instructions')


@dataclass(frozen=True)
class Goal:
    key: str
    name: str      # what is measured
    figure: str    # the figure held to the limit
    bound: str     # AT_MOST, AT_LEAST, EXACTLY, or WITHIN (a relative spread)
    limit: float
    unit: str

    @staticmethod
    def _number(value, unit):
        if unit in COUNTED:
            return f'{value:,.0f}'
        if unit == 'MiB':
            return f'{value:g} MiB'
        return f'{value:.2f}'

    def text(self, scale=1.0, unit=None):
        """The goal as the table's goal column shows it. scale turns a
        relative limit into a figure (of the card's text, of the machine's
        speed-up), unit says how that figure is printed."""
        if self.bound == WITHIN:
            return 'flat' if self.limit == 0 else f'flat ({self.limit * 100:g} %)'
        limit = self._number(self.limit * scale, unit or self.unit)
        shown = limit if self.bound == EXACTLY else f'{self.bound} {limit}'
        return shown if scale == 1.0 else f'{shown} ({self.limit:g} x)'

    def met(self, value, scale=1.0):
        limit = self.limit * scale
        if self.bound == AT_MOST:
            return value <= limit
        if self.bound == AT_LEAST:
            return value >= limit
        if self.bound == EXACTLY:
            return value == limit
        return abs(value - 1.0) <= self.limit


_X_REF = 'x the reference'

GOALS = {g.key: g for g in (
    # The dialogue in a pseudo-terminal (bench/run.py).
    Goal('startup', 'start-up to "Option: "', 'time, qvrinfo / reference', AT_MOST, 1.10, _X_REF),
    Goal('round_trip', 'round trip of a frame (invalid option, card, echoed key)', 'time, qvrinfo / reference',
         AT_MOST, 1.10, _X_REF),
    Goal('bytes_invalid', 'bytes, invalid option (the menu again)', 'bytes at the pty', AT_MOST, 24, 'bytes'),
    Goal('bytes_card', 'bytes, number search card', "bytes at the pty / the card's text", AT_MOST, 1.10,
         "x the card's text"),
    Goal('bytes_echo', 'bytes, echoed key', 'bytes at the pty', EXACTLY, 1, 'bytes'),
    Goal('reads_per_frame', 'pty reads per frame', 'reads until the frame shows', EXACTLY, 1, 'reads'),
    Goal('writes_per_frame', 'write calls per frame', 'write calls (strace)', EXACTLY, 1, 'write calls'),
    Goal('startup_instructions', 'instructions, start-up, both linked statically',
         'instructions, qvrinfo / reference', AT_MOST, 1.20, _X_REF),
    Goal('instructions_invalid', 'instructions, invalid option (echo + Enter)', 'instructions (callgrind)',
         AT_MOST, 2000, 'instructions'),
    Goal('instructions_card', "instructions, card's own frame", 'instructions (callgrind)', AT_MOST, 8000,
         'instructions'),
    Goal('instructions_echo', 'instructions, echoed key', 'instructions (callgrind)', AT_MOST, 500, 'instructions'),
    Goal('instructions_search', 'instructions, whole number search (y, n, 586, Enter)', 'instructions (callgrind)',
         AT_MOST, 16000, 'instructions'),
    Goal('instructions_pipe', 'instructions, whole search through a pipe', 'instructions (callgrind)', AT_MOST,
         5000, 'instructions'),
    Goal('instructions_in_a_row', 'instructions per search, searches in a row', 'per search / the first 10',
         WITHIN, 0.01, 'spread'),
    Goal('memory_prompt', 'peak memory at the prompt (VmHWM)', 'VmHWM, qvrinfo / reference', AT_MOST, 1.20,
         _X_REF),
    Goal('long_run_card', 'card round trip in a long run', 'time / a new process', AT_MOST, 1.10,
         'x a new process'),
    Goal('long_run_memory', 'peak memory over a long run', 'VmHWM at the end / after the first window', WITHIN, 0,
         'spread'),
    # The command line (bench/identify.py).
    Goal('identify_size_instructions', 'instructions, identify a zipped image of 128 or 512 Mbit',
         'instructions / the 32-Mbit image', AT_MOST, 1.02, 'x the 32-Mbit image'),
    Goal('identify_size_time', 'time, identify a zipped image of 128 or 512 Mbit', 'time / the 32-Mbit image',
         AT_MOST, 1.15, 'x the 32-Mbit image'),
    Goal('identify_many', 'time, identify 1,000 zipped 16-Mbit images in one call', 'time, qvrinfo / reference',
         AT_MOST, 1.20, _X_REF),
    Goal('identify_compressible', 'time, identify 1,000 zipped 32-Mbit images that deflate well',
         'time, qvrinfo / reference', AT_MOST, 1.10, _X_REF),
    Goal('startup_before', 'dialogue start-up to Exit through a pipe (time and instructions)',
         'qvrinfo / qvrinfo built from BEFORE', AT_MOST, 1.05, 'x before'),
    # The collection scan (bench/scan.py).
    Goal('scan_one_job', 'scan --jobs 1 of 10,000 zipped 32-Mbit images', 'time, scan / reference',
         AT_MOST, 1.20, _X_REF),
    Goal('scan_speedup', 'speed-up of scan on every core', "speed-up / the machine's (reference)", AT_LEAST, 0.9,
         "x the machine's speed-up"),
    Goal('scan_memory_per_job', 'memory of each job past the first, scan', 'peak RSS difference / (jobs - 1)',
         AT_MOST, 2, 'MiB'),
    # The soak run (bench/soak.py).
    Goal('soak_time', 'time per search, 100,000 searches in a row', 'wall and CPU / the 10,000-search run',
         AT_MOST, 1.5, 'x 10,000 searches'),
    Goal('soak_memory', 'peak memory, 100,000 searches in a row', 'VmHWM / the 100-search run', AT_MOST, 1.25,
         'x 100 searches'),
    # Scans against DATs (bench/dat.py).
    Goal('dat_scan', 'scan --dat of 10,000 zipped big-endian 32-Mbit images', 'time, scan / reference',
         AT_MOST, 1.20, _X_REF),
    Goal('dat_scan_swapped', 'scan --dat of 1,000 zipped byte-swapped 32-Mbit images', 'time, scan / reference',
         AT_MOST, 1.20, _X_REF),
    Goal('dat_verify', 'scan --dat --verify --jobs 1 of 100 zipped 512-Mbit images', 'time, scan / reference',
         AT_MOST, 1.20, _X_REF),
    Goal('identify_verify', 'identify --verify of one zipped 512-Mbit image', 'time / inflating it alone',
         AT_MOST, 1.30, 'x inflating alone'),
    Goal('dat_speedup', 'speed-up of scan --dat on every core', "speed-up / the machine's (reference)", AT_LEAST,
         0.9, "x the machine's speed-up"),
    Goal('dat_memory_per_job', 'memory of each job past the first, scan --dat', 'peak RSS difference / (jobs - 1)',
         AT_MOST, 4, 'MiB'),
    # The scan's cache (bench/cache.py).
    Goal('cache_second_scan', 'second scan of 10,000 unchanged files, one core and every core',
         'time / a walk that calls stat on every file', AT_MOST, 1.50, 'x the stat walk'),
    Goal('cache_first_scan', 'first scan, with the cache', 'time / the same scan with --no-cache', AT_MOST, 1.05,
         'x --no-cache'),
    Goal('cache_changed', 'scan after 1 % of the files changed',
         'time / (reading the changed files + the second scan)', AT_MOST, 1.10, 'x that sum'),
)}


def markdown():
    """The table of goals as the READMEs quote it."""
    head = ('goal', 'measure', 'figure', 'limit', 'unit')
    rows = [(g.key, g.name, g.figure, g.text(), g.unit) for g in GOALS.values()]
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = '| ' + ' | '.join(f'{{:{w}}}' for w in widths) + ' |'
    out = [line.format(*head), '|' + '|'.join('-' * (w + 2) for w in widths) + '|']
    return '\n'.join(out + [line.format(*r) for r in rows])
