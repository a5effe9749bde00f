#!/usr/bin/env bash
# The Windows installer under Wine, in a new prefix, as a pilot meets it: installed without
# elevation, the installed companion prints what the zip's prints, the Start-menu shortcut
# starts the installed window, a newer package replaces it, an older one is refused, and removing
# it leaves none of its files, its shortcut or its registry values. The program folder is on the
# user's PATH while it is installed, once, after what the pilot had there, and voltisk-cli runs by
# its name in a new console; the removal leaves the PATH exactly as it was, whatever its shape (a
# one-entry, an empty and a ";"-ended one). The dialogs speak French to a French user, English
# to the others. The list of installed programs gives its folder, its size and its icon.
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
uninstall_value() { # uninstall_value NAME: that value of the "Voltisk" entry in the list of installed programs
  for root_key in HKCU HKLM; do # (HKLM only to see a wrong registration)
    w reg query "$root_key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r' |
      awk -v name="$1" '/^HKEY/ { if (n && v != "") print v; v = ""; n = "" }
           /DisplayName +REG_SZ +Voltisk$/ { n = 1 }
           $1 == name { v = $0; sub(/^ *[^ ]+ +REG_[A-Z_]+ */, "", v) }
           END { if (n && v != "") print v }'
  done
}
raw_path() { # the user's PATH exactly as the registry holds it; "(none)" where there is no value
  local line
  line=$(w reg query 'HKCU\Environment' /v PATH 2>/dev/null | tr -d '\r' | grep -i '^ *PATH *REG_') || { echo "(none)"; return; }
  sed 's/^ *PATH *REG_\(EXPAND_\)\{0,1\}SZ *//' <<<"$line"
}
set_path() { # set_path VALUE|(none)
  if [ "$1" = "(none)" ]; then
    w reg delete 'HKCU\Environment' /v PATH /f >/dev/null 2>&1 || true
  else
    w reg add 'HKCU\Environment' /v PATH /t REG_SZ /d "$1" /f >/dev/null 2>&1 || fail "could not set the user's PATH to '$1'"
  fi
}
# the PATH with the program's folder at its end, as the installation makes it
with_entry() { case $1 in "(none)" | "") echo "$installed\\" ;; *";") echo "$1$installed\\" ;; *) echo "$1;$installed\\" ;; esac; }
cli_by_name() { w cmd /c 'voltisk-cli --version' 2>/dev/null | tr -d '\r'; }
uninstall_entries() { uninstall_value DisplayVersion; }

# The installer's dialogs hold together: every dialog it shows exists, every control a dialog or an
# event names is on that dialog, every dialog or action an event starts exists, and "Launch
# Voltisk" starts the installed window. (Windows Installer stops on a broken reference only when it
# reaches it, on the pilot's screen.)
mkdir -p "$work/tables"
for table in InstallUISequence Dialog Control ControlEvent ControlCondition EventMapping CustomAction File; do
  msiinfo export "$msi" $table 2>/dev/null | tr -d '\r' | tail -n +4 >"$work/tables/$table" ||
    fail "the installer has no $table table"
done
dialog_faults=$(cd "$work/tables" && awk -F '\t' '
  FILENAME == "Dialog" { dialog[$1] = 1; first[$1] = $8; default_[$1] = $9; cancel[$1] = $10 }
  FILENAME == "Control" { control[$1 SUBSEP $2] = 1; next_[$1 SUBSEP $2] = $11 }
  FILENAME == "CustomAction" { action[$1] = 1; type[$1] = $2; source[$1] = $3 }
  FILENAME == "File" { file[$1] = $3 }
  FILENAME == "InstallUISequence" && $1 ~ /^Voltisk/ && !($1 in dialog) { print "no dialog " $1 }
  FILENAME == "InstallUISequence" && $1 ~ /^Voltisk/ { shown++ }
  FILENAME ~ /^(ControlEvent|ControlCondition|EventMapping)$/ && !(($1 SUBSEP $2) in control) {
    print FILENAME " names " $1 "." $2 " which is not there" }
  FILENAME == "ControlEvent" && $3 ~ /^(SpawnDialog|NewDialog)$/ && !($4 in dialog) { print "no dialog " $4 }
  FILENAME == "ControlEvent" && $3 == "DoAction" { if (!($4 in action)) print "no action " $4; else done_[$4] = $5 }
  END {
    if (shown < 3) print "the installer shows " shown + 0 " dialogs"
    for (d in dialog) {
      if (!((d SUBSEP first[d]) in control)) print d " starts on " first[d] " which is not there"
      if (default_[d] != "" && !((d SUBSEP default_[d]) in control)) print d " defaults to " default_[d] " which is not there"
      if (cancel[d] != "" && !((d SUBSEP cancel[d]) in control)) print d " cancels with " cancel[d] " which is not there"
    }
    for (c in next_) { split(c, k, SUBSEP); if (next_[c] != "" && !((k[1] SUBSEP next_[c]) in control)) print k[1] "." k[2] " goes on to " next_[c] " which is not there" }
    if (file[source["LaunchVoltisk"]] != "voltisk.exe") print "Launch Voltisk starts the file " source["LaunchVoltisk"]
    if (done_["LaunchVoltisk"] !~ /LAUNCHVOLTISK/) print "Launch Voltisk does not follow its tick box"
  }' Dialog Control CustomAction File InstallUISequence ControlEvent ControlCondition EventMapping)
[ -z "$dialog_faults" ] || fail "the installer's dialogs: $dialog_faults"

# a prefix holding the demo installation, brought up to date by Wine
"$native/voltisk-demo-prefix" "$WINEPREFIX" >/dev/null
w cmd /c exit >/dev/null 2>&1
wineserver -w
local_app=$(w cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
app_data=$(w cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
installed="$local_app\\Programs\\Voltisk"
installed_native=$(winepath -u "$installed" 2>/dev/null)
shortcut_native=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Voltisk.lnk" 2>/dev/null)
files=(voltisk.exe voltisk-cli.exe voltisk-path.exe README.txt licences/GPL-3.txt licences/Qt-LGPL-3.txt licences/Qt-copyright.txt
  licences/MinGW-GCC-runtime-copyright.txt licences/MinGW-w64-runtime-copyright.txt)

# what the pilot has on the PATH already stays there
w reg add 'HKCU\Environment' /v PATH /t REG_SZ /d 'C:\Tools' /f >/dev/null 2>&1 || fail "could not set the user's PATH"

echo "== install $name.msi for this user"
w msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed"
wineserver -w
for f in "${files[@]}"; do [ -f "$installed_native/$f" ] || fail "not installed: $f"; done
[ "$(uninstall_entries)" = "$version" ] || fail "the list of installed programs shows: $(uninstall_entries | tr '\n' ' ')"
[ "$(raw_path)" = "$(with_entry 'C:\Tools')" ] || fail "after the installation the user's PATH is: $(raw_path)"
# a console opened now finds the companion by its name
cli_version=$(cli_by_name)
[ "$cli_version" = "v$version" ] || fail "voltisk-cli by its name in a new console: '$cli_version'"
# registered for this user alone: the product and its components not among the machine's
# (the list of installed programs is the exception: Wine's installer always writes its entry
# under HKLM, MSIREG_OpenUninstallKey in dlls/msi/registry.c, whatever the package says)
for key in 'HKLM\Software\Classes\Installer\Products' \
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products'; do
  w reg query "$key" /s 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *Voltisk$' && fail "the package is registered for the machine under $key"
done
location=$(uninstall_value InstallLocation)
[ "${location,,}" = "${installed,,}\\" ] || fail "the list of installed programs gives the folder '$location'"
kib=$(du -k --apparent-size -s "$installed_native" | cut -f1)
size=$(uninstall_value Size)
# the size is that of the files, counted before they were installed
[ -n "$size" ] && [ "$size" -ge $((kib - 16)) ] && [ "$size" -le "$kib" ] ||
  fail "the list of installed programs gives the size '$size' KiB for $kib KiB of files"
# (the product's icon is published with the product, for this user)
icon=$(w reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *ProductIcon *REG_SZ *//p' | head -n 1)
[ -n "$icon" ] && [ -s "$(winepath -u "$icon" 2>/dev/null)" ] || fail "no product icon: '$icon'"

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
echo "== installed: $installed, shortcut, PATH entry and list entry $version ($size KiB)"

# a newer package replaces this one; this one then refuses to go over the newer
newer=${version%.*}.$(( ${version##*.} + 1 ))
"$root/scripts/msi-build.sh" "$newer" "$work/zip/$name" "$work/newer.msi" 2>/dev/null || fail "could not build $newer"
w msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "the newer package did not install"
wineserver -w
[ "$(uninstall_entries)" = "$newer" ] || fail "after the upgrade the list shows: $(uninstall_entries | tr '\n' ' ')"
[ "$(raw_path)" = "$(with_entry 'C:\Tools')" ] || fail "after the upgrade the user's PATH is: $(raw_path)"
cli_version=$(cli_by_name) # the same programs, in a package numbered one more
[ "$cli_version" = "v$version" ] || fail "voltisk-cli by its name in a new console after the upgrade: '$cli_version'"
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
[ "$(raw_path)" = 'C:\Tools' ] || fail "after the removal the user's PATH is: $(raw_path)"
cli_version=$(cli_by_name)
[ -z "$cli_version" ] || fail "voltisk-cli still runs by its name after the removal: '$cli_version'"
[ -f "$(winepath -u "$local_app\\Voltisk")/scenery.html" ] || fail "the user's data folder was touched"
[ $status -eq 0 ] && echo "== removed: no file, shortcut, PATH entry or registry value of the package is left; the user's data is"

# The other shapes of PATH: none at all, an empty one, one ended by ";", each installed, upgraded
# and removed; the PATH comes back as it was, and voltisk-cli runs by its name meanwhile.
for before in '(none)' '' 'C:\PilotTools;' 'C:\PilotTools;;D:\Bin'; do
  set_path "$before"
  for package in "$msi" "$work/newer.msi"; do
    w msiexec /i "$(windows_path "$package")" /qn || fail "PATH '$before': $(basename "$package") did not install"
    wineserver -w
    [ "$(raw_path)" = "$(with_entry "$before")" ] ||
      fail "PATH '$before': after installing $(basename "$package") it is '$(raw_path)'"
    # (Wine's cmd stops looking at an empty entry: behind the pilot's own, nothing is found)
    case $before in *";;"*) ;; *) [ -n "$(cli_by_name)" ] ||
      fail "PATH '$before': voltisk-cli does not run by its name after $(basename "$package")" ;; esac
  done
  w msiexec /x "$(windows_path "$work/newer.msi")" /qn || fail "PATH '$before': the removal failed"
  wineserver -w
  [ "$(raw_path)" = "$before" ] || fail "PATH '$before': after the removal it is '$(raw_path)'"
done
[ $status -eq 0 ] && echo "== PATH as it was after each removal: none, empty, ended by ';', with an empty entry"

# The dialogs' texts: English, and French where the user's language is French.
french=$(msiinfo export "$msi" CustomAction 2>/dev/null | tr -d '\r' | awk -F '\t' '$2 == 51 && $3 ~ /^Voltisk.*Text$/' | wc -l)
english=$(msiinfo export "$msi" Property 2>/dev/null | tr -d '\r' | awk -F '\t' '$1 ~ /^Voltisk.*Text$/' | wc -l)
[ "$english" -gt 0 ] && [ "$french" = "$english" ] || fail "the dialogs have $english English texts and $french French ones"
msiinfo export "$msi" InstallUISequence 2>/dev/null | tr -d '\r' | awk -F '\t' '$1 ~ /^French/ && $2 !~ /UserLanguageID=1036/' |
  grep -q . && fail "a French text is set without asking for the user's language"
[ $status -eq 0 ] && echo "== the dialogs in English, and in French for a French user ($french texts)"
exit $status
