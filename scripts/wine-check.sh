#!/usr/bin/env bash
# Runs the Windows test program under Wine, then checks that voltisk-cli.exe under Wine (the
# Win32 host on Wine's Windows API) prints what the native voltisk-cli (the Wine-prefix host)
# prints for the same prefixes: the demo prefix, the prefix of corner cases and the demo's Condor 3
# alone.
# usage: wine-check.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
set -uo pipefail
native=$1
windows=$2
if ! command -v wine >/dev/null 2>&1; then
  echo "SKIPPED: Wine is not installed"; exit 77
fi
work=$(mktemp -d)
cleanup() { WINEPREFIX="$work/tests" wineserver -k >/dev/null 2>&1; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# Wine reads Unix file names in the locale's character set: UTF-8, as on a pilot's desktop
export WINEDEBUG=-all WINEARCH=win64 LANG=C.UTF-8 LC_ALL=C.UTF-8 VOLTISK_CLOCK="2026-12-15 13:45:10"
export VOLTISK_COMMUNITY_HOST=127.0.0.1:9
unset DISPLAY

# Wine must be able to start a program here at all.
if ! WINEPREFIX="$work/probe" timeout 120 wine cmd /c exit >/dev/null 2>&1; then
  echo "SKIPPED: Wine cannot run programs on this machine"; exit 77
fi

status=0
echo "== Windows tests under Wine"
if ! WINEPREFIX="$work/tests" timeout 300 wine "$windows/tests/win32/voltisk_win_tests.exe" >"$work/win-tests.log" 2>&1; then
  cat "$work/win-tests.log"; status=1
else
  tail -n 1 "$work/win-tests.log"
fi

# What Wine's own "dir" writes differs from Windows': it shows a link to a directory as a plain
# <DIR>, so under Wine a linked landscape is "Directory" on the drive of the landscapes folder
# and has no target. This is the one difference allowed, applied to the native output here.
wine_dir_has_no_link_markers() {
  perl -0777 -CSD -pe '
    my ($drive) = /^(?:Base directory: |R.pertoire s.lectionn. : )([A-Za-z]:)/m;
    $drive = uc($drive // "C:");
    s/\t[^\t\n]*\t(?:SYMLINKD|JUNCTION|JONCTION)$/\t$drive\tDirectory/mg;
    s/^Type de lien : (?:SYMLINKD|JUNCTION|JONCTION)\nDrive : [^\n]*\nCible : [^\n]*\n/Type de lien : Directory\nDrive : $drive\n/mg;
  ' "$1"
}

check_prefix() { # name, generator arguments...
  local name=$1; shift
  local prefix="$work/$name"
  "$native/voltisk-demo-prefix" "$@" "$prefix" || return 1
  # let Wine bring the prefix up to date, and wait until its registry is written back
  WINEPREFIX="$prefix" timeout 300 wine cmd /c exit >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  local failed=0
  for lang in EN FR; do
    local commands=(info directories planes landscapes "verify --level 3 --all" "verify --level 1 --content --all")
    # a release manifest: the same hashes (libcrypto natively, CNG under Wine), paths and order;
    # the flight plans of the pilot's folders
    [ "$name" = demo ] && commands+=("manifest Slovenia3" flightplans)
    # Condor 3 alone: its loader's checks and the hashes of its tiles (the byte sums and MD5 of
    # either host), its last pilot's plans
    [ "$name" = condor3 ] && commands+=("verify --level 3 --content --all" flightplans "manifest Brandenburg")
    # the registry's branches, by the prefix's own writer natively and by regedit under Wine,
    # each waited for and its file taken only when regedit ended with success
    [ "$name" = demo ] && mkdir -p "$prefix/drive_c/export" && commands+=("export-registry C:\\export")
    for command in "${commands[@]}"; do
      local tag="$name-$lang-$(printf '%s' "$command" | tr -c 'A-Za-z0-9' '_')"
      WINEPREFIX="$prefix" "$native/voltisk-cli" --lang $lang $command >"$work/$tag.native" 2>&1
      local native_rc=$?
      WINEPREFIX="$prefix" timeout 300 wine "$windows/voltisk-cli.exe" --lang $lang $command >"$work/$tag.wine" 2>"$work/$tag.wine-err"
      local wine_rc=$?
      wine_dir_has_no_link_markers "$work/$tag.native" >"$work/$tag.expected"
      if [ $native_rc -ne $wine_rc ] || ! diff -u "$work/$tag.expected" "$work/$tag.wine" >"$work/$tag.diff"; then
        echo "DIFFERENT: $tag (exit $native_rc natively, $wine_rc under Wine)"; head -n 40 "$work/$tag.diff"; failed=1
      elif [ ! -s "$work/$tag.wine" ]; then
        echo "EMPTY: $tag"; failed=1
      fi
    done
  done
  [ $failed -eq 0 ] && echo "== $name: native and Windows outputs agree ($(cat "$work/$name"-*.wine | wc -l) lines)"
  check_window "$name" "$prefix" || failed=1
  return $failed
}

# The window: the same pages, actions and texts from the native program (offscreen) and from
# voltisk.exe's code under Wine on a virtual display, in both languages.
check_window() { # name, prefix
  local name=$1 prefix=$2
  local tool="$windows/app/gui/voltisk-screenshots.exe"
  if [ ! -x "$tool" ] || ! command -v xvfb-run >/dev/null; then
    echo "== $name: window not checked (no Windows window build or no xvfb-run)"; return 0
  fi
  mkdir -p "$work/$name-window-native" "$work/$name-window-wine"
  WINEPREFIX="$prefix" QT_QPA_PLATFORM=offscreen "$native/app/gui/voltisk-screenshots" --dump \
    "$work/$name-window-native" >"$work/$name-window-native.log" 2>&1 || { echo "native window dump failed"; cat "$work/$name-window-native.log"; return 1; }
  local target
  target=$(WINEPREFIX="$prefix" winepath -w "$work/$name-window-wine" 2>/dev/null)
  WINEPREFIX="$prefix" timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" wine "$tool" --dump "$target" \
    >"$work/$name-window-wine.log" 2>&1 || { echo "the window under Wine failed"; tail -n 20 "$work/$name-window-wine.log"; return 1; }
  WINEPREFIX="$prefix" wineserver -w
  cp "$work/$name-window-wine/window.png" "$windows/wine-window-$name.png" 2>/dev/null
  local failed=0
  for lang in FR EN; do
    local native_dump="$work/$name-window-native/dump-$lang.txt" wine_dump="$work/$name-window-wine/dump-$lang.txt"
    if ! grep -qxF "$(printf 'title\tVoltisk  %s' "$("$native/voltisk-cli" --version)")" "$wine_dump" 2>/dev/null; then
      echo "WINDOW TITLE: $name $lang"; head -n 1 "$wine_dump"; failed=1
    fi
    wine_dir_has_no_link_markers "$native_dump" >"$work/$name-window-$lang.expected"
    if ! diff -u "$work/$name-window-$lang.expected" "$wine_dump" >"$work/$name-window-$lang.diff"; then
      echo "DIFFERENT: $name window $lang"; head -n 40 "$work/$name-window-$lang.diff"; failed=1
    fi
  done
  [ $failed -eq 0 ] && echo "== $name: the window's pages agree natively and under Wine ($(cat "$work/$name-window-wine"/dump-*.txt | wc -l) lines)"
  return $failed
}

# The window once more with Wine's DPI at 144 (Windows' 150 %): the same texts.
check_window_at_144_dpi() {
  local prefix="$work/demo"
  WINEPREFIX="$prefix" timeout 120 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1 || { echo "could not set Wine's DPI"; return 1; }
  WINEPREFIX="$prefix" wineserver -w
  check_window demo-144dpi "$prefix"
}

# A key whose name Wine itself writes with escapes (\x and hexadecimal digits): the native host
# reads it by its name and exports it under it.
check_key_written_by_wine() {
  local prefix="$work/demo"
  WINEPREFIX="$prefix" timeout 120 wine reg add 'HKCU\Software\Condor2\Café Лс1' /v Pilote /d 'Lefèvre' /f \
    >/dev/null 2>&1 || { echo "could not add a key with Wine"; return 1; }
  WINEPREFIX="$prefix" wineserver -w
  grep -q 'Caf\\xe9' "$prefix/user.reg" || { echo "Wine wrote the key name unescaped: nothing to check"; return 1; }
  mkdir -p "$work/export"
  WINEPREFIX="$prefix" "$native/voltisk-cli" export-registry "$work/export" --branches 2 --no-suffix >/dev/null 2>&1
  if iconv -f UTF-16LE -t UTF-8 "$work/export/Condor2.reg" | tr -d '\r' |
    grep -qxF '[HKEY_CURRENT_USER\Software\Condor2\Café Лс1]'; then
    echo "== a key name Wine escaped is read and exported as written"
  else
    echo "KEY NAME: the key Wine wrote is not exported under its name"; return 1
  fi
}

check_prefix demo || status=1
check_key_written_by_wine || status=1
check_window_at_144_dpi || status=1
check_prefix edge --edge || status=1
check_prefix condor3 --condor3 || status=1
exit $status
