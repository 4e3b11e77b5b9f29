#!/usr/bin/env bash
# Every C++ source and header of the tree keeps the house format
# (.clang-format at the top of the tree). Prints the files that differ.
set -uo pipefail
top="${1:?usage: check_format.sh <top of the source tree>}"
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed (Debian: apt-get install clang-format)" >&2
    exit 1
fi
cd "$top" || exit 1
mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
differ=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if ((${#differ[@]})); then
    echo "${#differ[@]} of ${#files[@]} files differ from .clang-format; run: clang-format -i <file>" >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "${#files[@]} files keep the house format"
