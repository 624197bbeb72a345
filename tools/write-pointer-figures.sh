#!/usr/bin/env bash
# The stroke judge's rates on strokes that come in through a real X pointer:
# starts a virtual X server (Xvfb) of its own, runs zilumo-write-pointer on
# it (which moves the pointer with xdotool along hand-like paths over a
# writing surface and counts the surface's verdicts) and stops the server.
#
#   tools/write-pointer-figures.sh BUILD_DIR [COUNT] [-- zilumo-write-pointer options]
#
# The characters are the first COUNT (default 100) of the 写字表 of grades
# 1 and 2 in data/library.tsv, in the books' order. Xvfb and xdotool come
# with tools/dev.sh's packages. Not part of the test suite: it needs an X
# server and moves the pointer in real time (about half an hour for 100
# characters).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: tools/write-pointer-figures.sh BUILD_DIR [COUNT] [-- options]}
shift
count=100
if [[ $# -gt 0 && $1 != -- ]]; then
  count=$1
  shift
fi
[[ $# -gt 0 && $1 == -- ]] && shift
[[ $count =~ ^[0-9]+$ ]] || { echo "COUNT must be a number" >&2; exit 2; }

tool="$build/tools/zilumo-write-pointer"
[[ -x $tool ]] || { echo "build zilumo-write-pointer first: $tool" >&2; exit 2; }
for program in Xvfb xdotool; do
  command -v "$program" >/dev/null || { echo "$program is missing (tools/dev.sh installs it)" >&2; exit 2; }
done

# Grades 1 and 2, 写字表 (表12 is 2, or 3 for both tables), Chinese
# characters only (not the pinyin items), each once.
characters=$(awk -F'\t' '!/^#/ && ($1 == 1 || $1 == 2) && ($5 == 2 || $5 == 3) && !seen[$6]++ { print $6 }' \
  "$here/data/library.tsv" | python3 -c '
import sys
chars = [line.strip() for line in sys.stdin if len(line.strip()) == 1 and line.strip() >= "\u4e00"]
print("".join(chars[: int(sys.argv[1])]))' "$count")

# A display number nobody uses.
display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.1
done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$tool" "$@" "$characters"
