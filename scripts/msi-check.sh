#!/usr/bin/env bash
# The Windows installer under Wine, in a new prefix, as a pilot meets it: installed without
# elevation, the installed companion prints what the zip's prints, the Start-menu shortcut
# starts the installed window, a newer package replaces it, an older one is refused, and removing
# it leaves none of its files, its shortcut or its registry values.
# usage: msi-check.sh DIST_DIR NATIVE_BUILD_DIR   (the folder scripts/package.sh fills)
set -uo pipefail
dist=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v wine >/dev/null 2>&1 || ! command -v wixl >/dev/null 2>&1; then
  echo "SKIPPED: Wine or wixl is not installed"; exit 77
fi
version=$("$native/voltisk-cli" --version)
version=${version#v}
name=voltisk-$version-windows-x64
msi=$dist/$name.msi
zip=$dist/$name.zip
[ -f "$msi" ] && [ -f "$zip" ] || { echo "no $name.msi or .zip in $dist: run scripts/package.sh"; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 LANG=C.UTF-8 LC_ALL=C.UTF-8
export VOLTISK_CLOCK="2026-12-15 13:45:10" VOLTISK_COMMUNITY_HOST=127.0.0.1:9
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
status=0
fail() { echo "MSI: $*"; status=1; }
w() { timeout 300 wine "$@"; }
windows_path() { winepath -w "$1" 2>/dev/null; }
uninstall_entries() { # DisplayVersion of every "Voltisk" in the list of installed programs
  for root_key in HKCU HKLM; do
    w reg query "$root_key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r' |
      awk '/^HKEY/ { v = ""; n = "" } /DisplayName +REG_SZ +Voltisk$/ { n = 1 }
           /DisplayVersion/ { v = $3 } n && v { print v; n = "" }'
  done
}

# a prefix holding the demo installation, brought up to date by Wine
"$native/voltisk-demo-prefix" "$WINEPREFIX" >/dev/null
w cmd /c exit >/dev/null 2>&1
wineserver -w
local_app=$(w cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
app_data=$(w cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
installed="$local_app\\Programs\\Voltisk"
installed_native=$(winepath -u "$installed" 2>/dev/null)
shortcut_native=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Voltisk.lnk" 2>/dev/null)
files=(voltisk.exe voltisk-cli.exe README.txt licences/GPL-3.txt licences/Qt-LGPL-3.txt licences/Qt-copyright.txt
  licences/MinGW-GCC-runtime-copyright.txt licences/MinGW-w64-runtime-copyright.txt)

echo "== install $name.msi for this user"
w msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed"
wineserver -w
for f in "${files[@]}"; do [ -f "$installed_native/$f" ] || fail "not installed: $f"; done
[ "$(uninstall_entries)" = "$version" ] || fail "the list of installed programs shows: $(uninstall_entries | tr '\n' ' ')"

# the installed companion and the zip's, on the demo installation
mkdir -p "$work/zip" && (cd "$work/zip" && unzip -q "$zip")
for command in info "landscapes"; do
  w "$installed\\voltisk-cli.exe" $command >"$work/installed.txt" 2>&1
  w "$(windows_path "$work/zip/$name/voltisk-cli.exe")" $command >"$work/zip.txt" 2>&1
  if [ ! -s "$work/installed.txt" ] || ! diff -u "$work/zip.txt" "$work/installed.txt"; then
    fail "the installed voltisk-cli.exe $command differs from the zip's"
  fi
done

# the shortcut starts the installed window in its folder
if [ -f "$shortcut_native" ]; then
  target=$(lnkinfo "$shortcut_native" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | tr -d '\r')
  [ "${target,,}" = "${installed,,}\\voltisk.exe" ] || fail "the shortcut leads to '$target'"
else
  fail "no Start-menu shortcut"
fi
echo "== installed: $installed, shortcut and list entry $version"

# a newer package replaces this one; this one then refuses to go over the newer
newer=${version%.*}.$(( ${version##*.} + 1 ))
cp "$root/app/gui/pictures/voltisk.ico" "$work/zip/voltisk.ico"
(cd "$work/zip" && wixl -a x64 -D Version="$newer" -D Stage="$name" -D Icon=voltisk.ico \
  -o "$work/newer.msi" "$root/packaging/windows/voltisk.wxs" 2>/dev/null) || fail "wixl could not build $newer"
w msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "the newer package did not install"
wineserver -w
[ "$(uninstall_entries)" = "$newer" ] || fail "after the upgrade the list shows: $(uninstall_entries | tr '\n' ' ')"
if w msiexec /i "$(windows_path "$msi")" /qn; then fail "the older package went over the newer"; fi
wineserver -w
[ "$(uninstall_entries)" = "$newer" ] || fail "after the refused downgrade the list shows: $(uninstall_entries | tr '\n' ' ')"
echo "== $newer replaced $version; $version over $newer is refused"

# what the program writes is the pilot's, and stays
mkdir -p "$(winepath -u "$local_app\\Voltisk")" && echo page >"$(winepath -u "$local_app\\Voltisk")/scenery.html"

w msiexec /x "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /x failed"
wineserver -w
for f in "${files[@]}"; do [ ! -e "$installed_native/$f" ] || fail "left after removal: $f"; done
[ ! -e "$installed_native" ] || fail "the program folder is left: $(ls -A "$installed_native" | tr '\n' ' ')"
[ ! -e "$shortcut_native" ] || fail "the shortcut is left"
w reg query 'HKCU\Software\Voltisk' >/dev/null 2>&1 && fail "registry values are left under HKCU\\Software\\Voltisk"
[ -z "$(uninstall_entries)" ] || fail "the list of installed programs still shows Voltisk"
[ -f "$(winepath -u "$local_app\\Voltisk")/scenery.html" ] || fail "the user's data folder was touched"
[ $status -eq 0 ] && echo "== removed: no file, shortcut or registry value of the package is left; the user's data is"
exit $status
