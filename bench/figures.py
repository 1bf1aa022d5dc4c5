#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The benchmark's arithmetic and its count of wake-ups (bench/lib.sh, run.sh).

    figures.py median <number>...          the median (statistics.median), whole
    figures.py ratio <numerator> <denominator>   "1.05x", or "-" without a denominator
    figures.py ms <nanoseconds>            "12.34 ms"
    figures.py mibps <nanoseconds> <MiB>   "318 MiB/s"
    figures.py mib <KiB>                   "41.3 MiB"
    figures.py wakeups <pid> <seconds>     voluntary context switches of all the
                                           process's threads over that time

Wake-ups come from /proc/<pid>/task/*/status. Threads come and go (thread
pools), and an ended thread's count leaves /proc with it: the threads are read
every 20 ms, each thread's last count is kept, and a thread born in the window
counts from zero.
"""
import os
import statistics
import sys
import time


def number(text):
    try:
        return int(text)
    except ValueError:
        return float(text)


def median(values):
    return f"{statistics.median(number(v) for v in values):.0f}"


def ratio(numerator, denominator):
    a, b = float(numerator), float(denominator)
    return f"{a / b:.2f}x" if b > 0 else "-"


def switches_by_thread(pid):
    counts = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        sys.exit(f"figures.py: no process {pid}")
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        counts[task] = int(line.split()[1])
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    return counts


def wakeups(pid, seconds):
    first = switches_by_thread(pid)
    last = dict(first)
    end = time.monotonic() + float(seconds)
    while time.monotonic() < end:
        time.sleep(0.02)
        last.update(switches_by_thread(pid))
    return str(sum(count - first.get(thread, 0) for thread, count in last.items()))


JOBS = {
    "median": (None, median),
    "ratio": (2, ratio),
    "ms": (1, lambda ns: f"{float(ns) / 1e6:.2f} ms"),
    "mibps": (2, lambda ns, size: f"{float(size) / (float(ns) / 1e9):.0f} MiB/s"),
    "mib": (1, lambda kib: f"{float(kib) / 1024:.1f} MiB"),
    "wakeups": (2, wakeups),
}


def main(argv):
    job = JOBS.get(argv[1] if len(argv) > 1 else "")
    arguments = argv[2:]
    if job is None or (job[0] is None and not arguments) or (job[0] is not None and len(arguments) != job[0]):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    if job[0] is None:
        print(job[1](arguments))
    else:
        print(job[1](*arguments))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
