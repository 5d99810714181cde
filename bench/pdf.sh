#!/usr/bin/env bash
# The PDF beside the PostScript document on the same generated corpus: Quillet writing the
# PostScript document, Quillet writing the PDF, and Ghostscript's ps2pdf turning the
# PostScript document into a PDF (reading it from a file, its faster way). Prints one table.
# Installs what it needs (Debian packages, as root or through sudo).
#
#   bench/pdf.sh [--work DIR] [--out DIR] [--size MB]
#
# --work DIR  where the corpus and results go (default /tmp/quillet-bench)
# --out DIR   where the documents go (default /dev/shm/quillet-bench when /dev/shm is a
#             memory file system, else the work directory)
# --size MB   the corpus (default 50)
#
# Timing: hyperfine, medians of 9 runs per tool taken in 3 rounds over all tools (ps2pdf: 3
# runs, one a round). CPU time (rusage) and peak memory (/usr/bin/time -v): bench/measure.py,
# medians of three runs. Every tool prints every page (-z32767). Also the peak memory of a PDF
# of one 200 MB line (bench/long_lines.py's line, written here), with and without -W.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=/tmp/quillet-bench
outdir=
size=50
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --out) outdir=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) echo "usage: $0 [--work DIR] [--out DIR] [--size MB]" >&2; exit 2 ;;
  esac
done

"$root/tools/ensure_packages.sh" g++ cmake make libbenchmark-dev libgtest-dev libncurses-dev \
  pkg-config zlib1g-dev libbz2-dev liblzma-dev libzstd-dev libdeflate-dev hyperfine time \
  ghostscript python3
source "$here/setup.sh"
build_bench_programs
choose_outdir
cd "$work"
corpus=corpus-${size}M.txt
[ -f "$corpus" ] && [ "$(stat -c %s "$corpus")" -eq $((size * 1000000)) ] ||
  "$build/bench/make_corpus" "${size}M" "$corpus" 1
ps=$outdir/pdf-bench.ps
"$quillet" -q -z32767 -o"$ps" "$corpus"

ps_cmd="$quillet -q -z32767 -o$outdir/out.ps $corpus"
pdf_cmd="$quillet -q -z32767 -o$outdir/out.pdf $corpus"
gs_cmd="ps2pdf $ps $outdir/gs.pdf"
echo "Timing on the $size MB corpus..." >&2
rm -f pdf-wall-*.json
for r in 1 2 3; do
  hyperfine --style none --warmup 1 --runs 3 --export-json "pdf-wall-$r.json" \
    -n "quillet (PostScript)" "$ps_cmd" -n "quillet (PDF)" "$pdf_cmd" >/dev/null
  hyperfine --style none --runs 1 --export-json "pdf-wall-gs-$r.json" -n "ps2pdf" "$gs_cmd" \
    >/dev/null
done
: >pdf-mem.txt
for t in "quillet (PostScript)|$ps_cmd" "quillet (PDF)|$pdf_cmd" "ps2pdf|$gs_cmd"; do
  python3 "$here/measure.py" "${t%%|*}" "${t#*|}" 3 >>pdf-mem.txt
done
sizes="$(stat -c %s "$outdir/out.ps") $(stat -c %s "$outdir/out.pdf") $(stat -c %s "$outdir/gs.pdf")"

echo "One 200 MB line as a PDF..." >&2
python3 - "$work/long-line.txt" <<'EOF'
import sys
# One line of 200 MB of words, as bench/long_lines.py makes it.
word = b"lorem(ipsum)\\dolor sit amet, "
with open(sys.argv[1], "wb") as f:
    f.write(word * (200_000_000 // len(word)) + b"\n")
EOF
long=$(python3 "$here/measure.py" "line" "$quillet -q -z32767 -o$outdir/long.pdf $work/long-line.txt" 1)
longw=$(python3 "$here/measure.py" "line -W" \
  "$quillet -q -W -z32767 -o$outdir/long.pdf $work/long-line.txt" 1)
rm -f "$outdir/long.pdf" "$work/long-line.txt"

python3 - "$size" "$sizes" "$long" "$longw" <<'EOF'
import glob, json, statistics, sys
size, sizes = int(sys.argv[1]), [int(s) for s in sys.argv[2].split()]
wall = {}
for path in sorted(glob.glob("pdf-wall-*.json")):
    for r in json.load(open(path))["results"]:
        wall.setdefault(r["command"], []).extend(r["times"])
mem = {}
for line in open("pdf-mem.txt"):
    name, cpu, rss = line.rstrip("\n").split("\t")
    mem[name] = (float(cpu), int(rss))
names = ["quillet (PostScript)", "quillet (PDF)", "ps2pdf"]
base = statistics.median(wall[names[0]])
gs = statistics.median(wall["ps2pdf"])
print("| tool | wall (median) | CPU | wall / PostScript | ps2pdf / wall | peak RSS | bytes |")
print("|---|---|---|---|---|---|---|")
for n, b in zip(names, sizes):
    w = statistics.median(wall[n])
    print(f"| {n} | {w * 1000:.0f} ms | {mem[n][0] * 1000:.0f} ms | {w / base:.2f} | "
          f"{gs / w:.1f} | {mem[n][1] / 1024:.1f} MB | {b / 1e6:.1f} MB |")
for arg in sys.argv[3:5]:
    name, cpu, rss = arg.split("\t")
    print(f"\nOne 200 MB {name}: peak RSS {int(rss) / 1024:.1f} MB, CPU {float(cpu):.2f} s")
EOF
rm -f "$ps" "$outdir/out.ps" "$outdir/out.pdf" "$outdir/gs.pdf"
