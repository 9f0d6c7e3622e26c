#!/usr/bin/env bash
# Start-up side by side: the program with a catalogue of CATEGORIES categories of 20 models each, and
# the baseline (a bare Qt window with a table of as many rows and one web view with a local page), each
# started RUNS times in turn on one Xvfb display. Reports the median time from exec until the main window
# is mapped and answers the window system, and the median memory of the whole process tree a few seconds
# after the start (when the banners have loaded).
#
#     bench/startup.sh [build directory]      (CATEGORIES=1000 RUNS=7 SETTLE=3 by default)
#
# BEFORE=<another build of the program> adds it to each round, for before-and-after figures of one run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
categories=${CATEGORIES:-1000}
runs=${RUNS:-7}
settle=${SETTLE:-3}

if [ -z "${VORUZE_STARTUP_DISPLAY:-}" ]; then
  cmake --build "$build" --target voruze startup_baseline startup_probe >/dev/null
  VORUZE_STARTUP_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

# a program directory of its own: the program, its banner pages and the generated catalogue
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$build/voruze" "$dir/"
cp -r "$build/ruangg" "$dir/"
[ -z "${BEFORE:-}" ] || cp "$BEFORE" "$dir/voruze-before"
kinds=(真 假)
for ((i = 0; i < categories; i++)); do
  printf '[配件分类%d]\r\n必选=%s\r\n' "$i" "${kinds[i % 2]}"
done | iconv -f UTF-8 -t GB18030 >"$dir/fenlei.ini"
# one item file of 20 models, written for every category by the shell itself (a process per file is slow)
models=$(for ((m = 0; m < 20; m++)); do printf '[型号 %d 规格说明]\r\n价格=%d.50\r\n' "$m" "$((300 + m))"; done |
  iconv -f UTF-8 -t GB18030; printf x)
models=${models%x}
for ((i = 0; i < categories; i++)); do
  printf '%s' "$models" >"$dir/配件分类$i.ini"
done
# thousands of files just written are still being flushed to disk, and would slow whatever starts first
sync -f "$dir"

# Chromium refuses its sandbox as root; the program decides that itself, the baseline is told
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

probe() { "$build/bench/startup_probe" "$settle" "$@" 2>/dev/null; }
: >"$dir/baseline.txt"
: >"$dir/program.txt"
: >"$dir/before.txt"
for ((run = 0; run < runs; run++)); do
  probe "$build/bench/startup_baseline" "$PWD/data/ruangg/250x250.htm" $((categories + 7)) >>"$dir/baseline.txt"
  probe "$dir/voruze" >>"$dir/program.txt"
  [ -z "${BEFORE:-}" ] || probe "$dir/voruze-before" >>"$dir/before.txt"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
report() {
  printf '%-10s start %.3f s   PSS %4d MB   RSS %4d MB   processes %s\n' "$1" \
    "$(column_median "$2" 1)" "$(($(column_median "$2" 2 | cut -d. -f1) / 1024))" \
    "$(($(column_median "$2" 3 | cut -d. -f1) / 1024))" "$(column_median "$2" 4)"
}
echo "start-up with $categories categories, median of $runs runs each, memory ${settle} s after the start:"
report baseline "$dir/baseline.txt"
report program "$dir/program.txt"
[ -z "${BEFORE:-}" ] || report before "$dir/before.txt"
awk -v a="$(column_median "$dir/baseline.txt" 1)" -v b="$(column_median "$dir/program.txt" 1)" \
    -v c="$(column_median "$dir/baseline.txt" 2)" -v d="$(column_median "$dir/program.txt" 2)" \
  'BEGIN { printf "program / baseline: start %.2fx, memory (PSS) %.2fx\n", b / a, d / c }'
[ -z "${BEFORE:-}" ] || awk -v a="$(column_median "$dir/baseline.txt" 1)" -v b="$(column_median "$dir/before.txt" 1)" \
    -v c="$(column_median "$dir/baseline.txt" 2)" -v d="$(column_median "$dir/before.txt" 2)" \
  'BEGIN { printf "before / baseline: start %.2fx, memory (PSS) %.2fx\n", b / a, d / c }'
