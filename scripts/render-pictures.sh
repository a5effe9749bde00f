#!/usr/bin/env bash
# Renders the window's pictures from their SVG sources into PNG files at 1x and 2x, packs their
# pixels as the window shows them (see scripts/pack-pixels.py), and writes the resource lists that
# compile the packed pixels in. Run after changing an SVG or a size; commit the result.
set -euo pipefail
cd "$(dirname "$0")/../app/gui"
command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
  exit 1
}
rm -rf pictures/png pictures/pixels
mkdir -p pictures/png pictures/pixels
# 1x pixels are compiled in uncompressed and shown from where they lie (pictures_raw.qrc); the
# 2x ones, for high-DPI screens only, compressed (pictures.qrc)
{
  echo '<RCC>' >&3
  echo ' <qresource prefix="/pictures">' >&3
  echo '<RCC>'
  echo ' <qresource prefix="/pictures">'
  while read -r name sizes; do
    case "$name" in "" | "#"*) continue ;; esac
    for size in $sizes; do
      w=${size%x*} h=${size#*x}
      out="pictures/png/$name-${w}x${h}.png"
      rsvg-convert -w $w -h $h "pictures/$name.svg" -o "$out"
      raw="pictures/pixels/$name-${w}x${h}.argb"
      /usr/bin/convert "$out" -depth 8 rgba:- | python3 ../../scripts/pack-pixels.py --raw $w $h "$raw"
      echo "  <file alias=\"$name-${w}x${h}.argb\">$raw</file>" >&3
      out="pictures/png/$name-${w}x${h}@2x.png"
      rsvg-convert -w $((w * 2)) -h $((h * 2)) "pictures/$name.svg" -o "$out"
      packed="pictures/pixels/$name-${w}x${h}@2x.argbz"
      /usr/bin/convert "$out" -depth 8 rgba:- | python3 ../../scripts/pack-pixels.py $((w * 2)) $((h * 2)) "$packed"
      echo "  <file alias=\"$name-${w}x${h}@2x.argbz\">$packed</file>"
    done
  done <pictures/sizes.txt
  echo ' </qresource>' >&3
  echo '</RCC>' >&3
  echo ' </qresource>'
  echo '</RCC>'
} >pictures.qrc 3>pictures_raw.qrc
# the program's icon in the Windows executable
command -v convert >/dev/null || { echo "convert is missing: apt-get install imagemagick" >&2; exit 1; }
convert pictures/png/voltisk-{16x16,32x32,48x48,64x64,256x256}.png pictures/voltisk.ico
echo "rendered $(ls pictures/png | wc -l) pictures and pictures/voltisk.ico"
