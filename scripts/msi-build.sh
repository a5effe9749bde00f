#!/usr/bin/env bash
# Builds the Windows installer from a folder of the files to install: wixl writes the package
# from packaging/windows/voltisk.wxs, then msibuild adds what wixl cannot write (the program
# folder on the user's PATH, the installer's dialogs) from packaging/windows/tables.sql.
# usage: msi-build.sh VERSION STAGE_DIR OUT.msi
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: msi-build.sh VERSION STAGE_DIR OUT.msi" >&2; exit 2; }
version=$1
stage=$(cd "$2" && pwd)
out=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
windows=$(cd "$(dirname "$0")/../packaging/windows" && pwd)
root=$(cd "$windows/../.." && pwd)

# wixl takes the files' paths relative to the folder it runs in
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/app/gui/pictures/voltisk.ico" "$work/voltisk.ico"
ln -s "$stage" "$work/stage"
# what the installed files take, in KiB rounded up, for the list of installed programs
bytes=$(find -L "$work/stage" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
(cd "$work" && wixl -a x64 -D Version="$version" -D Stage=stage -D Icon=voltisk.ico \
  -D Size=$(((bytes + 1023) / 1024)) -o "$work/voltisk.msi" "$windows/voltisk.wxs")

# one -q per statement; a statement ends with a semicolon at the end of a line
queries=()
statement=""
while IFS= read -r line || [ -n "$line" ]; do
  case $line in --* | "") continue ;; esac
  statement+="${statement:+ }$line"
  if [[ $statement == *";" ]]; then
    queries+=(-q "${statement%;}")
    statement=""
  fi
done <"$windows/tables.sql"
[ -z "$statement" ] || { echo "tables.sql: a statement has no closing semicolon: $statement" >&2; exit 1; }
msibuild "$work/voltisk.msi" "${queries[@]}"
mv "$work/voltisk.msi" "$out"
