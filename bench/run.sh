#!/usr/bin/env bash
# Compares Quillet with the tools users would pick instead, on the same generated corpus, and
# prints one table. Installs what it needs (Debian packages, as root or through sudo).
#
#   bench/run.sh [--work DIR] [--out DIR] [--size MB] [--skip-500] [--chart FILE]
#
# --work DIR    where corpora and results go (default /tmp/quillet-bench; 2 GB free is
#               needed for the 500 MB corpora)
# --out DIR     where the tools write their documents (default /dev/shm/quillet-bench when
#               /dev/shm is a memory file system, else the work directory): in memory, disk
#               write-back does not throttle whichever tool happens to run when it starts
# --size MB     the corpus of the timing table (default 50)
# --skip-500    leave out the 500 MB memory run (the 200 MB single-line runs stay)
# --chart FILE  also write a PNG bar chart of the throughputs there (gnuplot)
#
# Quillet also prints the UTF-8 twin of each corpus (make_corpus --utf8: the same lines with
# accents and line drawing in UTF-8), row "quillet, UTF-8 corpus", and the languages corpus of
# the same size (make_corpus --languages: lines in 21 languages, Greek and Cyrillic among
# them), row "quillet, languages corpus".
# Timing: hyperfine, medians of 15 runs per tool taken in 5 rounds over all tools, side by
# side. CPU time (rusage) and peak memory (/usr/bin/time -v): bench/measure.py, medians of
# three rounds over all tools (one run at 500 MB). Quillet prints with its
# default settings except the page range: -z32767 so that every page of the corpus is
# printed (the default range 1 to 999 would stop after page 999, about 3.6 MB of the corpus).
# A single file cannot have more than 32767 pages, so the 500 MB memory run gives every tool
# the corpus as ten files of about 50 MB (tr reads the whole corpus on standard input).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=/tmp/quillet-bench
outdir=
size=50
with500=1
chart=
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --out) outdir=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --skip-500) with500=0; shift ;;
    --chart) chart=$2; shift 2 ;;
    *) echo "usage: $0 [--work DIR] [--out DIR] [--size MB] [--skip-500] [--chart FILE]" >&2; exit 2 ;;
  esac
done

# --- what the comparison needs -------------------------------------------------------------
packages=(g++ cmake make libbenchmark-dev libgtest-dev libncurses-dev libdeflate-dev hyperfine enscript a2ps
          gnuplot-nox time ghostscript python3 tmux)
"$root/tools/ensure_packages.sh" "${packages[@]}"

source "$here/setup.sh"
build_bench_programs
choose_outdir
cd "$work"
rm -f ./*.ps ./*.out ./wall-*.json "$outdir"/*.out "$outdir"/*.ps
echo "Work directory: $work ($(df -h --output=avail . | tail -1 | tr -d ' ') free); documents in $outdir" >&2

corpus() { # corpus MB -> file name, made once (seed 1); its UTF-8 twin and the languages
  # corpus of the same size beside it
  local f=corpus-$1M.txt u=corpus-utf8-$1M.txt l=corpus-languages-$1M.txt
  [ -f "$f" ] && [ "$(stat -c %s "$f")" -eq $(($1 * 1000000)) ] || "$build/bench/make_corpus" "$1M" "$f" 1
  [ -f "$u" ] && [ "$(stat -c %s "$u")" -eq $(($1 * 1000000)) ] ||
    "$build/bench/make_corpus" --utf8 "$1M" "$u" 1
  [ -f "$l" ] && [ "$(stat -c %s "$l")" -eq $(($1 * 1000000)) ] ||
    "$build/bench/make_corpus" --languages "$1M" "$l" 1
  echo "$f"
}
utf8_of() { # the UTF-8 twins of corpus files and parts
  local names=$1
  names=${names//corpus-/corpus-utf8-}
  echo "${names//parts500\//parts500-utf8/}"
}
languages_of() { # the languages corpora of the same sizes
  local names=$1
  names=${names//corpus-/corpus-languages-}
  echo "${names//parts500\//parts500-languages/}"
}
big=$(corpus "$size")
small=$(corpus 5)

# The tools, each as: label|command with @IN@ and @OUT@ placeholders.
tools=(
  "quillet|$quillet -z32767 -o@OUT@ @IN@"
  "quillet -b|$quillet -b -z32767 -o@OUT@ @IN@"
  "quillet, UTF-8 corpus|$quillet -z32767 -o@OUT@ @IN8@"
  "quillet, languages corpus|$quillet -z32767 -o@OUT@ @INL@"
  "enscript -q -p OUT|enscript -q -p @OUT@ @IN@"
  "enscript -C|enscript -C -q -p @OUT@ @IN@"
  "a2ps|a2ps -q --version-control=none -o @OUT@ @IN@"
  "cat IN > OUT|cat @IN@ > @OUT@"
  "tr a-z A-Z|tr a-z A-Z < @IN@ > @OUT@"
)
label() { echo "${1%%|*}"; }
command_for() { # command_for TOOL IN OUT
  local c=${1#*|}
  c=${c//@IN8@/$(utf8_of "$2")}
  c=${c//@INL@/$(languages_of "$2")}
  c=${c//@IN@/$2}
  echo "${c//@OUT@/$3}"
}
slug() { echo "$1" | tr -c 'a-zA-Z0-9\n' '_'; }

# --- wall time: hyperfine with every tool, in rounds ---------------------------------------
# A machine's speed drifts (other work, clock boost); several short rounds over all tools
# spread that drift over every tool instead of charging it to whichever ran at the time.
rounds=5
echo "Timing on the ${size} MB corpus (hyperfine, $rounds rounds)..." >&2
hf_args=()
for t in "${tools[@]}"; do
  hf_args+=(-n "$(label "$t")" "$(command_for "$t" "$big" "$outdir/$(slug "$(label "$t")").out")")
done
for r in $(seq "$rounds"); do
  hyperfine --style none --warmup 1 --runs 3 --export-json "wall-$r.json" "${hf_args[@]}" >/dev/null
done

# --- CPU time and peak memory (three rounds over all tools; one run at 500 MB) -------------
measure() { # measure NAME COMMAND: appends "name <tab> cpu seconds <tab> peak kB"
  python3 "$here/measure.py" "$1" "$2" 1 >>mem.txt
}
: >mem.txt
parts=()
if [ "$with500" = 1 ]; then
  echo "Making the 500 MB corpus..." >&2
  c500=$(corpus 500)
  mkdir -p parts500
  if [ ! -f parts500/part-09 ]; then
    split -n l/10 -d "$c500" parts500/part-
  fi
  mkdir -p parts500-utf8 parts500-languages
  if [ ! -f parts500-utf8/part-09 ]; then
    split -n l/10 -d "$(utf8_of "$c500")" parts500-utf8/part-
  fi
  if [ ! -f parts500-languages/part-09 ]; then
    split -n l/10 -d "$(languages_of "$c500")" parts500-languages/part-
  fi
  parts=(parts500/part-*)
fi
for r in 1 2 3; do
  echo "CPU and memory, round $r..." >&2
  for t in "${tools[@]}"; do
    name=$(label "$t")
    out=$outdir/$(slug "$name").out
    measure "$name|5" "$(command_for "$t" "$small" "$out")"
    measure "$name|$size" "$(command_for "$t" "$big" "$out")"
  done
done
for t in "${tools[@]}"; do
  name=$(label "$t")
  out=$outdir/$(slug "$name").out
  if [ "$with500" = 1 ]; then
    echo "Memory at 500 MB: $name..." >&2
    if [ "$name" = "tr a-z A-Z" ]; then
      measure "$name|500" "$(command_for "$t" "$c500" "$out")" 1
    else
      measure "$name|500" "$(command_for "$t" "${parts[*]}" "$out")" 1
    fi
  fi
  rm -f "$out"
done

# --- the printer's side: Ghostscript interpreting each tool's 5 MB document ----------------
echo "Ghostscript interpretation of the 5 MB documents..." >&2
gs_args=()
for t in "${tools[@]}"; do
  name=$(label "$t")
  case $name in cat*|tr*) continue ;; esac
  doc=$outdir/gs-$(slug "$name").ps
  sh -c "$(command_for "$t" "$small" "$doc")" >/dev/null 2>&1
  gs_args+=(-n "$name" "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage $doc")
done
hyperfine --style none --warmup 1 --runs 3 --export-json gs.json "${gs_args[@]}" >/dev/null
rm -f "$outdir"/gs-*.ps

# --- single long lines: memory must stay flat whatever the length of a line ----------------
echo "Single long lines (200 MB)..." >&2
python3 "$here/long_lines.py" "$quillet" --mb 200 --work "$work" >long_lines.txt

# --- the options screen at rest: CPU time over a few idle seconds in a real terminal -------
echo "Options screen at rest (tmux)..." >&2
idle="n/a (the options screen did not open)"
sock=quillet-bench-$$
home=$(mktemp -d)
tmux -L "$sock" new-session -d -x 80 -y 25 "cd '$home' && HOME='$home' '$quillet'; sleep 60"
sleep 2
pane=$(tmux -L "$sock" list-panes -F '#{pane_pid}' | head -1 || true)
pid=$(ps --ppid "$pane" -o pid=,comm= | awk '$2 == "quillet" { print $1 }' | head -1 || true)
if [ -n "$pid" ] && [ -r "/proc/$pid/stat" ]; then
  ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  before=$(ticks "$pid")
  sleep 5
  after=$(ticks "$pid")
  hz=$(getconf CLK_TCK)
  idle=$(awk -v d=$((after - before)) -v hz="$hz" \
    'BEGIN { printf "%.1f%% CPU (%d clock ticks of %d in 5 s)", 100 * d / (5 * hz), d, 5 * hz }')
  tmux -L "$sock" send-keys Escape
  sleep 0.5
fi
tmux -L "$sock" kill-server 2>/dev/null || true
rm -rf "$home"
echo "$idle" >idle.txt

# --- the table -------------------------------------------------------------------------------
python3 - "$size" "$with500" "$chart" <<'EOF'
import json, sys
size, with500, chart = int(sys.argv[1]), sys.argv[2] == "1", sys.argv[3]
import glob, statistics
wall = {}
for path in sorted(glob.glob("wall-*.json")):
    for r in json.load(open(path))["results"]:
        wall.setdefault(r["command"], []).extend(r["times"])
wall = {n: {"median": statistics.median(t), "runs": len(t)} for n, t in wall.items()}
gs = {r["command"]: r["median"] for r in json.load(open("gs.json"))["results"]}
runs = {}
for line in open("mem.txt"):
    key, cpu, rss = line.rstrip("\n").split("\t")
    runs.setdefault(key, []).append((float(cpu), int(rss)))
def med(key, i):
    return statistics.median(r[i] for r in runs[key])
names = list(wall)
base = "quillet"
qwall, qcpu = wall[base]["median"], med(f"{base}|{size}", 0)
mb = size * 1e6 / 1e6
sizes = sorted({5, size} | ({500} if with500 else set()))
head = ["tool", "wall (median)", "CPU (median)", "MB/s", "wall / quillet", "CPU / quillet"]
head += [f"peak RSS {s} MB" for s in sizes] + ["gs 5 MB doc"]
print(f"Timing on the {size} MB corpus (medians of {wall[base]['runs']} runs per tool); peak memory on "
      + ", ".join(f"{s} MB" for s in sizes)
      + "; Ghostscript (nullpage device) on each tool's document of the 5 MB corpus.")
print()
print("| " + " | ".join(head) + " |")
print("|" + "|".join("---" for _ in head) + "|")
rates = []
for n in names:
    w, c = wall[n]["median"], med(f"{n}|{size}", 0)
    row = [f"`{n}`", f"{w * 1000:.0f} ms", f"{c * 1000:.0f} ms", f"{mb / w:.0f}",
           f"{w / qwall:.2f}", f"{c / qcpu:.2f}" if qcpu > 0 else "-"]
    row += [f"{med(f'{n}|{s}', 1) / 1024:.1f} MB" for s in sizes]
    row += [f"{gs[n]:.2f} s" if n in gs else "-"]
    print("| " + " | ".join(row) + " |")
    rates.append((n, mb / w))
print()
print("Options screen at rest: " + open("idle.txt").read().strip())
if chart:
    with open("chart.dat", "w") as f:
        for i, (n, r) in enumerate(rates):
            f.write(f'{i} "{n}" {r:.0f}\n')
EOF
if [ -n "$chart" ]; then
  gnuplot <<EOF
set terminal pngcairo size 720,300 font ",9" noenhanced
set output "$chart"
set title "Throughput on the ${size} MB corpus (MB/s, higher is better; logarithmic)"
set style fill solid 0.6
set boxwidth 0.6
set logscale y
set yrange [1:*]
set xtics rotate by -20
set grid ytics
unset key
plot "chart.dat" using 1:3:xtic(2) with boxes lc rgb "#4472c4", \
     "" using 1:3:(sprintf("%.0f", \$3)) with labels offset 0,0.7
EOF
  echo "Chart: $chart" >&2
fi
echo
cat long_lines.txt
rm -f "$outdir"/*.out
