#!/usr/bin/env python3
"""Runs one shell command several times and prints its median CPU time and peak memory.

    measure.py NAME COMMAND [RUNS]

Peak memory comes from /usr/bin/time -v ("Maximum resident set size"); CPU time (user plus
system, microsecond resolution) from the rusage of the finished command, in separate runs so
that time's own work is not counted. Prints: NAME <tab> cpu seconds <tab> peak kB.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile


def run_rusage(command):
    proc = subprocess.Popen(["sh", "-c", command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"measure.py: command failed: {command}")
    return usage.ru_utime + usage.ru_stime


def run_peak(command):
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-v", "-o", report.name, "sh", "-c", command],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        text = report.read()
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))


def main():
    name, command = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    cpu = statistics.median(run_rusage(command) for _ in range(runs))
    peak = statistics.median(run_peak(command) for _ in range(runs))
    print(f"{name}\t{cpu:.5f}\t{peak}")


if __name__ == "__main__":
    main()
