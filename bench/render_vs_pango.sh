#!/usr/bin/env bash
# One press drawn to a PNG file as a whole process: tiltwriter-render against pango-view drawing the
# same string in the same face, turned by the same angle, measured side by side by hyperfine. The
# three runs of tiltwriter-render below split its time: process start-up alone (--help), then
# with the font matched, the surface filled and the PNG written but no glyph drawn (empty text),
# then the whole press.
#
#   bash bench/render_vs_pango.sh [path/to/tiltwriter-render] [runs]
#
# Defaults: the bench preset's build (build-bench/tiltwriter-render) if there is one, else build/;
# 50 runs each. Needs hyperfine and pango-view (scripts/install-deps.sh test installs both).
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-}
if [ -z "$render" ]; then
  render=build-bench/tiltwriter-render
  [ -x "$render" ] || render=build/tiltwriter-render
fi
runs=${2:-50}
for tool in hyperfine pango-view; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: bash scripts/install-deps.sh test" >&2; exit 1; }
done
[ -x "$render" ] || { echo "no $render: build it first (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
text='旋轉字串'
angle=45
# pango-view takes points at 96 dots per inch, as the press's 24-point font at 96 pixels per inch.
hyperfine --shell=none --warmup 5 --runs "$runs" --export-markdown "$out/table.md" \
  --command-name "tiltwriter-render, the press" "$render --text $text --angle $angle -o $out/render.png" \
  --command-name "pango-view, the same string turned" \
    "pango-view --no-display --dpi=96 --font='AR PL UKai TW 24' --rotate=$angle --text=$text --output=$out/pango.png" \
  --command-name "tiltwriter-render --help: start-up alone" "$render --help" \
  --command-name "tiltwriter-render, empty text: no glyph drawn" "$render --text '' --angle $angle -o $out/empty.png"
echo
cat "$out/table.md"
