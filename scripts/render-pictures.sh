#!/usr/bin/env bash
# Renders the window's pictures from their SVG sources into PNG files at 1x and 2x, and writes
# the resource list that compiles them in. Run after changing an SVG or a size; commit the result.
set -euo pipefail
cd "$(dirname "$0")/../app/gui"
command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
  exit 1
}
rm -rf pictures/png
mkdir -p pictures/png
{
  echo '<RCC>'
  echo ' <qresource prefix="/pictures">'
  while read -r name sizes; do
    case "$name" in "" | "#"*) continue ;; esac
    for size in $sizes; do
      w=${size%x*} h=${size#*x}
      for scale in 1 2; do
        suffix=""
        [ "$scale" = 2 ] && suffix="@2x"
        out="pictures/png/$name-${w}x${h}$suffix.png"
        rsvg-convert -w $((w * scale)) -h $((h * scale)) "pictures/$name.svg" -o "$out"
        echo "  <file alias=\"$name-${w}x${h}$suffix.png\">$out</file>"
      done
    done
  done <pictures/sizes.txt
  echo ' </qresource>'
  echo '</RCC>'
} >pictures.qrc
# the program's icon in the Windows executable
command -v convert >/dev/null || { echo "convert is missing: apt-get install imagemagick" >&2; exit 1; }
convert pictures/png/voltisk-{16x16,32x32,48x48,64x64,256x256}.png pictures/voltisk.ico
echo "rendered $(ls pictures/png | wc -l) pictures and pictures/voltisk.ico"
