#!/usr/bin/env bash
# Runs every command of two builds of voltisk-cli over the same prefixes (the demo prefix, once
# more with its Condor 3 asked for, and the prefix of corner cases, made by the first build's
# generator), in both languages, as text and as JSON, and prints the differences: what a change
# does to the companion's output.
# usage: compare-cli.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [OUTPUT_DIR]
set -uo pipefail
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
out=${3:-$(mktemp -d)}
mkdir -p "$out"
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
export VOLTISK_CLOCK="2026-12-15 13:45:10" VOLTISK_COMMUNITY_HOST=127.0.0.1:9 LANG=C.UTF-8
unset DISPLAY

"$before/voltisk-demo-prefix" "$work/demo" || exit 1
"$before/voltisk-demo-prefix" --edge "$work/edge" || exit 1

differences=0
compare() { # tag, the diff command: its output kept as TAG.diff when the two sides differ
  local tag=$1; shift
  if ! "$@" >"$out/$tag.diff"; then
    echo "=== $tag"; cat "$out/$tag.diff"; differences=$((differences + 1))
  else
    rm "$out/$tag.diff"
  fi
}
# the demo prefix twice: as it starts (Condor 2), and with Condor 3 asked for
for run in demo edge demo3; do
  prefix=${run%3}
  sim=(); [ "$run" = demo3 ] && sim=(--sim 3)
  # every plan of the prefix, by its Windows path
  mapfile -t plans < <(cd "$work/$prefix/drive_c" && find . -iname '*.fpl' | sort | sed 's|^\./|C:\\|; s|/|\\|g')
  commands=(info directories planes landscapes disks "verify --level 1 --all" "verify --level 2 --all"
    "verify --level 3 --all" "verify --level 1 --content --all" flightplans update)
  for plan in "${plans[@]}"; do commands+=("flightplan|$plan"); done
  for lang in EN FR; do
    for json in "" --json; do
      for command in "${commands[@]}"; do
        IFS='|' read -r -a words <<<"${command// /|}"
        [[ $command == flightplan\|* ]] && words=(flightplan "${command#flightplan|}")
        tag="$run-$lang${json:+-json}-$(printf '%s' "$command" | tr -c 'A-Za-z0-9' '_')"
        for side in before after; do
          build=$before; [ $side = after ] && build=$after
          (cd "$work" && WINEPREFIX="$work/$prefix" "$build/voltisk-cli" --lang $lang $json "${sim[@]}" "${words[@]}" \
            >"$out/$tag.$side" 2>&1; echo "exit $?" >>"$out/$tag.$side")
        done
        compare "$tag" diff -u "$out/$tag.before" "$out/$tag.after"
      done
    done
  done
  # the registry export's files
  for side in before after; do
    build=$before; [ $side = after ] && build=$after
    mkdir -p "$work/export-$run-$side"
    WINEPREFIX="$work/$prefix" "$build/voltisk-cli" "${sim[@]}" export-registry "$work/export-$run-$side" >/dev/null 2>&1
  done
  compare "$run-export" diff -r "$work/export-$run-before" "$work/export-$run-after"
done
echo "$differences outputs differ; both sides in $out"
