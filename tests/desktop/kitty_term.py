#!/usr/bin/env python3
"""A terminal with the kitty keyboard protocol, as far as the console needs one:
it answers the flags query and the primary attributes, keeps the flags stack
of the alternate screen, and types keys as kitty reports them (presses,
repeats and releases). Nothing is drawn; what the program wrote is kept.

    kitty_term.py OUTPUT-LOG TRACE-FILE PROGRAM ARGS...

Keys to type come on standard input, one action a line:
    wait-trace TEXT     until the program's standard error (the trace) has TEXT
    sleep SECONDS
    send ESCAPED        bytes, Python escapes allowed (\\x1b[97u)
    absent TEXT         the trace must not have TEXT yet
    kill SIGNAL         sends the program a signal (TERM, INT, ...)
At the end of the input it waits for the program and exits with its status
(128 + n for signal n), or 97 when an "absent" text was there; the log then
holds every byte the program wrote.
"""
import os
import pty
import select
import signal
import struct
import sys
import termios
import fcntl
import time


def main():
    log_path, trace_path, program = sys.argv[1], sys.argv[2], sys.argv[3:]
    pid, master = pty.fork()
    if pid == 0:
        fd = os.open(trace_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.dup2(fd, 2)
        os.environ["TERM"] = "xterm-256color"
        os.execvp(program[0], program)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    out = bytearray()
    stack = []
    flags = 0
    seen = 0

    def pump(seconds):
        nonlocal flags, seen
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return True
            r, _, _ = select.select([master], [], [], left)
            if not r:
                return True
            try:
                data = os.read(master, 65536)
            except OSError:
                return False
            if not data:
                return False
            out.extend(data)
            # Answer what came since the last look, in order.
            while True:
                i = min((out.find(q, seen) for q in (b"\x1b[?u", b"\x1b[c", b"\x1b[>11u", b"\x1b[<u")
                         if out.find(q, seen) >= 0), default=-1)
                if i < 0:
                    break
                if out.startswith(b"\x1b[?u", i):
                    os.write(master, b"\x1b[?%du" % flags)
                    seen = i + 4
                elif out.startswith(b"\x1b[c", i):
                    os.write(master, b"\x1b[?62;22c")
                    seen = i + 3
                elif out.startswith(b"\x1b[>11u", i):
                    stack.append(flags)
                    flags = 11
                    seen = i + 6
                else:
                    flags = stack.pop() if stack else 0
                    seen = i + 4

    def trace_has(text):
        try:
            with open(trace_path, "rb") as f:
                return text.encode() in f.read()
        except OSError:
            return False

    early = False
    for line in sys.stdin:
        action, _, arg = line.rstrip("\n").partition(" ")
        if action == "wait-trace":
            end = time.time() + 10
            while not trace_has(arg) and time.time() < end:
                pump(0.05)
        elif action == "sleep":
            pump(float(arg))
        elif action == "kill":
            os.kill(pid, getattr(signal, "SIG" + arg))
        elif action == "absent":
            early = early or trace_has(arg)
        elif action == "send":
            os.write(master, arg.encode().decode("unicode_escape").encode("latin-1"))
            pump(0.02)
    end = time.time() + 10
    status = None
    while status is None and time.time() < end:
        pump(0.05)
        done, code = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(code)
    with open(log_path, "wb") as f:
        f.write(bytes(out))
    if status is None:
        os.kill(pid, 9)
        return 99
    if early:
        return 97
    return 128 - status if status < 0 else status


sys.exit(main())
