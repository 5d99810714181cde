#!/usr/bin/env python3
"""Peak memory and time of Quillet on single very long lines.

    long_lines.py QUILLET [--mb N] [--work DIR]

Makes (once per size, in DIR, default /tmp/quillet-bench) a file holding one line of N MB
(default 200) of text with tabs and PostScript delimiters, followed by a short line, and a
file holding one line of 100 * N tabs (20,000 for 200 MB: a 655 MB document with -t32767).
Runs Quillet on them without and with word wrap, and prints a Markdown table of each run's
peak resident memory (/usr/bin/time, as measure.py takes it; "n/a" without GNU time) and
wall and CPU time. The documents go to /dev/null; every page is printed (-z32767).
"""
import argparse
import os
import shlex
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402


def make_files(work, mb):
    os.makedirs(work, exist_ok=True)
    text = os.path.join(work, f"line-{mb}M.txt")
    if not os.path.exists(text) or os.path.getsize(text) < mb * 1000000:
        piece = b"The quick (brown) fox\tjumps over the lazy dog \\ 42. " * 2000
        with open(text + ".part", "wb") as f:
            left = mb * 1000000
            while left > 0:
                f.write(piece[:left])
                left -= len(piece)
            f.write(b"\nend\n")
        os.replace(text + ".part", text)
    tabs = os.path.join(work, f"tabs-{mb}M.txt")
    with open(tabs, "wb") as f:
        f.write(b"\t" * (100 * mb) + b"\nend\n")
    return text, tabs


def run(command):
    """Peak kB (None without GNU time), wall seconds, CPU seconds."""
    shell = shlex.join(command)
    start = time.monotonic()
    cpu = measure.run_rusage(shell)
    wall = time.monotonic() - start
    peak = measure.run_peak(shell) if os.path.exists("/usr/bin/time") else None
    return peak, wall, cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quillet")
    parser.add_argument("--mb", type=int, default=200)
    parser.add_argument("--work", default="/tmp/quillet-bench")
    args = parser.parse_args()
    text, tabs = make_files(args.work, args.mb)
    runs = [
        (f"one {args.mb} MB line", [], text),
        (f"one {args.mb} MB line, -W", ["-W"], text),
        (f"one {args.mb} MB line, -W -n", ["-W", "-n"], text),
        (f"{100 * args.mb} tabs, -t32767", ["-t32767"], tabs),
    ]
    print("Single long lines: peak resident memory, wall and CPU time of one run each.")
    print()
    print("| input | peak RSS | wall | CPU |")
    print("|---|---|---|---|")
    for name, options, path in runs:
        peak, wall, cpu = run([args.quillet, "-z32767", "-o/dev/null", *options, path])
        shown = f"{peak / 1024:.1f} MB" if peak is not None else "n/a"
        print(f"| {name} | {shown} | {wall * 1000:.0f} ms | {cpu * 1000:.0f} ms |")


if __name__ == "__main__":
    main()
