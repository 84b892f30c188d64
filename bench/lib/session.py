"""One program running in its own pseudo-terminal, typed at one key at a
time, each key waited for until it shows."""

import fcntl
import os
import pty
import select
import struct
import subprocess
import termios
import time

from lib.terminal import COLS, ROWS, Terminal, echoed, shows

TIMEOUT = 10.0          # seconds for one frame to arrive
SLOW_TIMEOUT = 120.0    # the same under valgrind
SETTLE = 0.25           # quiet time that ends a frame while targets are learned


class BenchError(Exception):
    pass


class Session:
    def __init__(self, argv, timeout=TIMEOUT):
        self.timeout = timeout
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', ROWS, COLS, 0, 0))
        self.term = Terminal()
        self.started = time.perf_counter_ns()
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                     start_new_session=True, close_fds=True)
        os.close(slave)
        self.sent_at = self.started

    def _read(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b''
        if not data:
            raise BenchError('the program ended unexpectedly')
        return data

    def expect(self, done):
        """Reads until done(terminal) holds. Returns (nanoseconds from the
        last send to the read that completed the frame, bytes, reads)."""
        deadline = time.monotonic() + self.timeout
        nbytes = reads = 0
        arrived = self.sent_at
        while not done(self.term):
            left = deadline - time.monotonic()
            if left <= 0:
                raise BenchError('no expected frame; the screen shows:\n' +
                                 '\n'.join(self.term.text(r) for r in range(ROWS)))
            data = self._read(left)
            if data is None:
                continue
            arrived = time.perf_counter_ns()
            nbytes += len(data)
            reads += 1
            self.term.feed(data)
        return arrived - self.sent_at, nbytes, reads

    def settle(self):
        """Reads until the program has been quiet for a while."""
        while True:
            data = self._read(SETTLE)
            if data is None:
                return self.term.snapshot()
            self.term.feed(data)

    def send(self, data):
        self.sent_at = time.perf_counter_ns()
        os.write(self.master, data)

    def key(self, ch):
        """Types one key and waits for its echo."""
        done = echoed(self.term, ch)
        self.send(ch.encode())
        return self.expect(done)

    def line(self, text, target):
        """Types a line key by key, each echoed, then Enter; returns the
        round trip of the Enter to the target frame."""
        for ch in text:
            self.key(ch)
        done = shows(target)
        if done(self.term):
            raise BenchError('the target frame already shows before Enter')
        self.send(b'\r')
        return self.expect(done)

    def whole_line(self, text, target):
        """Sends a line at once, as a paste would; waits for the target."""
        self.send(text.encode() + b'\r')
        return self.expect(shows(target))

    def peak_memory_kb(self):
        with open(f'/proc/{self.proc.pid}/status') as status:
            for entry in status:
                if entry.startswith('VmHWM:'):
                    return int(entry.split()[1])
        raise BenchError('no VmHWM')

    def finish(self, exit_line='6'):
        """Ends the program the ordinary way and checks its status."""
        for ch in exit_line:
            self.key(ch)
        self.send(b'\r')
        try:
            while True:
                self._read(self.timeout)
        except BenchError:
            pass
        status = self.proc.wait(timeout=self.timeout)
        os.close(self.master)
        if status != 0:
            raise BenchError(f'exit status {status}')

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        try:
            os.close(self.master)
        except OSError:
            pass

