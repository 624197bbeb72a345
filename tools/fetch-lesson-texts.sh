#!/bin/sh
# Fetches the lesson texts named in tools/import-lessons.tsv into DIR for
# zilumo-importfigures --texts DIR. The texts come from the public repository
# hantang/cntextbook (the textbooks' texts transcribed, with no licence given:
# they are read for measuring only and never kept in this repository).
#
#   tools/fetch-lesson-texts.sh DIR [GIT_DIR]
#
# GIT_DIR: a clone of that repository already at hand; else it is cloned.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR [GIT_DIR]" >&2; exit 2; }
dir=$1
repo=${2:-}
commit=ae13142bd21597f15f8137e6ec9e52c2fece83bf
lessons=$(dirname "$0")/import-lessons.tsv
if [ -z "$repo" ]; then
    repo=$(mktemp -d)
    trap 'rm -rf "$repo"' EXIT
    git clone --quiet --bare https://github.com/hantang/cntextbook "$repo"
fi
grep -v '^#' "$lessons" | cut -f6 | grep . | while IFS= read -r path; do
    mkdir -p "$dir/$(dirname "$path")"
    git -C "$repo" show "$commit:$path" > "$dir/$path"
done
echo "$(grep -v '^#' "$lessons" | cut -f6 | grep -c .) texts in $dir"
