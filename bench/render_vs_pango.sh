#!/usr/bin/env bash
# tiltwriter-render as a whole process, side by side with pango-view, measured by hyperfine:
#
# 1. One press drawn to a PNG file: tiltwriter-render against pango-view drawing the same string
#    in the same face, turned by the same angle. Three more runs of tiltwriter-render split its
#    time: process start-up alone (--help), then with the font matched, the surface filled and the
#    PNG written but no glyph drawn (empty text), then the whole press.
# 2. A thousand pictures (the default string at the 17 angles of the window's list, in turn) on
#    one core: one --batch run with one worker, against the same thousand as separate processes
#    and against pango-view run a thousand times, each as a shell script would run them.
# 3. The batch with 1, 2, 4 and 8 workers, on the first eight cores the script may use, into
#    memory and onto the disk.
# 4. Where a batch's time goes: the press and the PNG encoding measured in the process
#    (bench_press, bench_png_encoding), the batch into memory (/dev/shm) and onto the disk.
# 5. The PNG encoder's settings: time and size per picture for each filter, zlib level and
#    strategy worth weighing, and the chosen one.
#
#   bash bench/render_vs_pango.sh [path/to/tiltwriter-render] [runs] [output folder on disk]
#
# Defaults: the bench preset's build (build-bench/tiltwriter-render) if there is one, else build/;
# 50 runs for part 1 (part 2 and 3 run each command 3 times); the batch writes into
# build-bench/render-bench (a folder on the disk the build is on; /tmp may be a memory file
# system). Needs hyperfine and pango-view (scripts/install-deps.sh test installs both); parts 4 and
# 5 need the bench preset's bench_press and bench_png_encoding (cmake --preset bench &&
# cmake --build --preset bench). The figures are steadier on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-}
if [ -z "$render" ]; then
  render=build-bench/tiltwriter-render
  [ -x "$render" ] || render=build/tiltwriter-render
fi
runs=${2:-50}
disk=${3:-build-bench/render-bench}
for tool in hyperfine pango-view taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: bash scripts/install-deps.sh test" >&2; exit 1; }
done
[ -x "$render" ] || { echo "no $render: build it first (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }
render=$(realpath "$render")
bench_dir=$(dirname "$render")/bench

out=$(mktemp -d)
mkdir -p "$disk"
disk=$(realpath "$disk")
shm=
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=$(mktemp -d /dev/shm/tiltwriter-bench.XXXXXX)
trap 'rm -rf "$out" "$disk"/batch "$disk"/single "$disk"/pango ${shm:+"$shm"}' EXIT
text='旋轉字串'
angle=45
# pango-view takes points at 96 dots per inch, as the press's 24-point font at 96 pixels per inch.
font='AR PL UKai TW 24'

echo "== 1. One press as a whole process"
hyperfine --shell=none --warmup 5 --runs "$runs" --export-markdown "$out/single.md" \
  --command-name "tiltwriter-render, the press" "$render --text $text --angle $angle -o $out/render.png" \
  --command-name "pango-view, the same string turned" \
    "pango-view --no-display --dpi=96 --font='$font' --rotate=$angle --text=$text --output=$out/pango.png" \
  --command-name "tiltwriter-render --help: start-up alone" "$render --help" \
  --command-name "tiltwriter-render, empty text: no glyph drawn" "$render --text '' --angle $angle -o $out/empty.png" \
  >/dev/null
cat "$out/single.md"

# The thousand pictures: as batch lines, as a script of separate runs, as a script of pango-view.
angles=(0 30 45 60 90 120 135 150 180 210 225 240 270 300 315 330 360)
pictures=1000
: >"$out/batch.jsonl"
: >"$out/single.sh"
: >"$out/pango.sh"
for ((i = 0; i < pictures; i++)); do
  a=${angles[i % 17]}
  printf '{"angle": %d, "output": "%s/batch/%04d.png"}\n' "$a" "$disk" "$i" >>"$out/batch.jsonl"
  printf '"%s" --text %s --angle %d -o "%s/single/%04d.png"\n' "$render" "$text" "$a" "$disk" "$i" >>"$out/single.sh"
  printf "pango-view --no-display --dpi=96 --font='%s' --rotate=%d --text=%s --output=%s/pango/%04d.png\n" \
    "$font" "$a" "$text" "$disk" "$i" >>"$out/pango.sh"
done
sed "s|$disk/batch/|$shm/|" "$out/batch.jsonl" >"$out/batch-shm.jsonl"
prepare="rm -rf $disk/batch $disk/single $disk/pango ${shm:+$shm/*}; mkdir -p $disk/batch $disk/single $disk/pango"

# The first core this script may run on, for the one-core runs.
core=$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')
echo
echo "== 2. $pictures pictures on one core (core $core), written to $disk"
hyperfine --shell=bash --runs 3 --prepare "$prepare" --export-json "$out/batch.json" --export-markdown "$out/batch.md" \
  --command-name "tiltwriter-render --batch, one worker" \
    "taskset -c $core $render --batch $out/batch.jsonl --text $text -j 1" \
  --command-name "tiltwriter-render, $pictures separate processes" "taskset -c $core bash $out/single.sh" \
  --command-name "pango-view, $pictures separate processes" "taskset -c $core bash $out/pango.sh" \
  >/dev/null
cat "$out/batch.md"
python3 - "$out/batch.json" "$pictures" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
n = int(sys.argv[2])
batch = results[0]["mean"]
print()
for r in results:
    print(f"{r['command']}: {n / r['mean']:.0f} pictures per second, {1000 * r['mean'] / n:.2f} ms each"
          + ("" if r is results[0] else f"; the batch is {r['mean'] / batch:.1f}x as fast"))
EOF

echo
cores=$(taskset -cp $$ | sed 's/.*: //')
first8=$(python3 -c "
import sys
cores = []
for part in sys.argv[1].split(','):
    lo, _, hi = part.partition('-')
    cores += range(int(lo), int(hi or lo) + 1)
print(','.join(map(str, cores[:8])))" "$cores")
echo "== 3. The batch with 1, 2, 4 and 8 workers on cores $first8: into memory (/dev/shm), which the"
echo "   drawing bounds, and onto the disk, which each file's flush bounds"
for where in memory disk; do
  lines=$out/batch.jsonl
  if [ "$where" = memory ]; then
    [ -n "$shm" ] || continue
    lines=$out/batch-shm.jsonl
  fi
  scaling=()
  for j in 1 2 4 8; do
    scaling+=(--command-name "$j" "taskset -c $first8 $render --batch $lines --text $text -j $j")
  done
  hyperfine --shell=bash --runs 3 --prepare "$prepare" --export-json "$out/scaling.json" "${scaling[@]}" >/dev/null
  python3 - "$out/scaling.json" "$pictures" "$where" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
n = int(sys.argv[2])
one = results[0]["mean"]
print(f"| workers, {sys.argv[3]} | s for the batch | pictures per second | against one worker |")
print("|---:|---:|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['mean']:.2f} ± {r['stddev']:.2f} | {n / r['mean']:.0f} | {one / r['mean']:.2f}x |")
EOF
done

echo
echo "== 4. Where a batch's time goes (one worker, core $core)"
if [ -x "$bench_dir/bench_press" ] && [ -x "$bench_dir/bench_png_encoding" ] && [ -n "$shm" ]; then
  press=$(taskset -c "$core" "$bench_dir/bench_press" --benchmark_filter='^warm press/angle/' --benchmark_format=csv \
            --benchmark_min_time=0.2 2>/dev/null |
          python3 -c "import csv, sys; t = [float(r['real_time']) for r in csv.DictReader(sys.stdin) if r['name'].startswith('warm')]; print(sum(t) / len(t) / 1000)")
  encode=$(taskset -c "$core" "$bench_dir/bench_png_encoding" --benchmark_filter='^encode/chosen$' --benchmark_format=csv \
             --benchmark_min_time=0.5 2>/dev/null |
           python3 -c "import csv, sys; r = next(csv.DictReader(sys.stdin)); print(1000 / float(r['items_per_second']))")
  hyperfine --shell=bash --runs 3 --prepare "$prepare" --export-json "$out/split.json" \
    --command-name "into memory" "taskset -c $core $render --batch $out/batch-shm.jsonl --text $text -j 1" \
    --command-name "onto the disk" "taskset -c $core $render --batch $out/batch.jsonl --text $text -j 1" >/dev/null
  python3 - "$out/split.json" "$pictures" "$press" "$encode" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
n, press, encode = int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
memory, disk = (1000 * r["mean"] / n for r in results)
print("| part | ms per picture |")
print("|:---|---:|")
print(f"| the press (warm: fill, font handle, the string drawn) | {press:.3f} |")
print(f"| PNG encoding (the chosen settings) | {encode:.3f} |")
print(f"| the rest in memory: the line read, the file made and renamed in /dev/shm | {max(memory - press - encode, 0):.3f} |")
print(f"| the disk: the file flushed before its rename, the folder at the end | {disk - memory:.3f} |")
print(f"| the whole batch onto the disk | {disk:.3f} |")
EOF
else
  echo "(needs $bench_dir/bench_press, $bench_dir/bench_png_encoding and /dev/shm)"
fi

echo
echo "== 5. PNG encoder settings, per picture of the batch (core $core)"
if [ -x "$bench_dir/bench_png_encoding" ]; then
  taskset -c "$core" "$bench_dir/bench_png_encoding" --benchmark_min_time=0.2 --benchmark_format=csv \
    --benchmark_filter='filter:(none|up|adaptive)/strategy:(default|rle)/level:(1|3|6|9)$|chosen' 2>/dev/null |
    python3 -c "
import csv, sys
print('| setting | µs per picture | bytes per picture |')
print('|:---|---:|---:|')
for r in csv.DictReader(sys.stdin):
    print(f\"| {r['name'][len('encode/'):]} | {1e6 / float(r['items_per_second']):.0f} | {float(r['bytes']):.0f} |\")"
else
  echo "(needs $bench_dir/bench_png_encoding)"
fi
