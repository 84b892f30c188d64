"""Running the measured commands: wall time of commands started together,
peak memory through GNU time, and whether qvrinfo has an option yet."""

import os
import subprocess
import tempfile
import time

GNU_TIME = '/usr/bin/time'


def check_status(command, status, accepted=(0, 1)):
    # A scan says 1 when an image is unknown or a game incomplete: not a failure here.
    if status not in accepted:
        raise SystemExit('%s ended with status %d' % (command[0], status))


def timed(commands, cwd, env=None):
    """Starts every command at once; seconds until the last has ended."""
    start = time.perf_counter()
    procs = [subprocess.Popen(c, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             for c in commands]
    for p in procs:
        p.wait()
    elapsed = time.perf_counter() - start
    for c, p in zip(commands, procs):
        check_status(c, p.returncode)
    return elapsed


def peak_memory(command, cwd, env=None):
    """The command's peak resident set in KiB, through GNU time: a child of
    this Python process would count the interpreter's pages it was forked
    with. None without /usr/bin/time."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    with tempfile.NamedTemporaryFile('r') as report:
        status = subprocess.run([GNU_TIME, '-f', '%M', '-o', report.name] + command, cwd=cwd, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        check_status(command, status)
        return int(report.read().split()[-1])


def has_options(qvrinfo, command, *options):
    """Whether `qvrinfo COMMAND --help` lists every option: the rows of a
    feature not built yet say so instead of failing."""
    done = subprocess.run([qvrinfo, command, '--help'], capture_output=True, text=True, errors='replace')
    shown = done.stdout + done.stderr
    return all(option in shown for option in options)
