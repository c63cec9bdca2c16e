#!/usr/bin/env bash
# The include check on small fixture trees: each case builds a tree in a scratch folder, runs
# tools/check_includes.sh on it and compares its status and its report with the expected ones,
# worked out by hand from the floors and the module graph of the tree.
#   check_includes_test.sh SOURCE_DIR
set -uo pipefail
source_dir="${1:-$(dirname "$0")/../..}"
check="$source_dir/tools/check_includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# run_case NAME STATUS EXPECTED FILE...: each FILE is `path:header,header,...` (a file with no
# header after the colon includes nothing).
run_case() {
  local name=$1 expected_status=$2 expected=$3
  shift 3
  local tree="$scratch/$name"
  mkdir -p "$tree"
  local entry path headers header
  for entry in "$@"; do
    path=${entry%%:*}
    headers=${entry#*:}
    mkdir -p "$tree/$(dirname "$path")"
    : >"$tree/$path"
    IFS=, read -r -a list <<<"$headers"
    for header in "${list[@]}"; do
      echo "#include \"$header\"" >>"$tree/$path"
    done
  done
  local actual status=0
  actual=$(bash "$check" "$tree" 2>&1) || status=$?
  if [[ $status != "$expected_status" || $actual != "$expected" ]]; then
    echo "FAIL $name: status $status (expected $expected_status)"
    echo "--- report:"
    echo "$actual"
    echo "--- expected:"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

# Three modules in one folder, each reaching the next through its header or its source: one
# circle, printed from the first module by name.
run_case circle_of_three 1 \
  "circle: engine/print/a -> engine/print/b -> engine/print/c -> engine/print/a" \
  "engine/print/a.h:engine/print/b.h" "engine/print/a.cpp:engine/print/a.h" \
  "engine/print/b.h:" "engine/print/b.cpp:engine/print/b.h,engine/print/c.h" \
  "engine/print/c.h:" "engine/print/c.cpp:engine/print/c.h,engine/print/a.h"

# The same three modules in a chain, each source with its own header, and a program on top of
# them: no circle.
run_case clean_chain 0 "" \
  "engine/print/a.h:engine/print/b.h" "engine/print/a.cpp:engine/print/a.h" \
  "engine/print/b.h:" "engine/print/b.cpp:engine/print/b.h,engine/print/c.h" \
  "engine/print/c.h:text/sjis.h" "engine/print/c.cpp:engine/print/c.h" \
  "text/sjis.h:" "tools/main.cpp:engine/print/a.h,engine/print/c.h"

# Two sources that include each other's header: the headers form no circle, the modules do.
run_case circle_through_sources 1 \
  "circle: engine/io/keys -> engine/io/messages -> engine/io/keys" \
  "engine/io/keys.h:" "engine/io/keys.cpp:engine/io/keys.h,engine/io/messages.h" \
  "engine/io/messages.h:" "engine/io/messages.cpp:engine/io/messages.h,engine/io/keys.h"

# A tangle of two circles between a folder and the folder inside it (one room), beside a
# separate circle in another folder. Modules are taken by name ("bands" before "barcode/"), each
# with the shortest circle through it unless a circle printed before passed through it: bands
# gives bands-ean, then output, not yet passed, gives output-bands.
run_case circles_apart 1 \
  "circle: engine/layout/x -> engine/layout/y -> engine/layout/x
circle: engine/print/bands -> engine/print/barcode/ean -> engine/print/bands
circle: engine/print/output -> engine/print/bands -> engine/print/output" \
  "engine/print/bands.h:engine/print/barcode/ean.h" \
  "engine/print/bands.cpp:engine/print/output.h" \
  "engine/print/barcode/ean.h:" "engine/print/barcode/ean.cpp:engine/print/bands.h" \
  "engine/print/output.h:engine/print/bands.h" \
  "engine/layout/x.h:engine/layout/y.h" "engine/layout/y.h:engine/layout/x.h"

# The floors of render/ and preview/, and the rule kept between the engine's folders.
run_case floors_allowed 0 "" \
  "render/sheet.h:text/sjis.h,platform/charset.h" "render/sheet.cpp:render/sheet.h" \
  "preview/server.cpp:render/sheet.h,engine/print/page.h,platform/charset.h,text/sjis.h,shared/launch.h" \
  "tools/view.cpp:render/sheet.h,preview/server.h" "tests/e2e/t.cpp:preview/server.h" \
  "bench/b.cpp:render/sheet.h" "launcher/main.cpp:render/sheet.h" \
  "text/sjis.h:" "platform/charset.h:" "shared/launch.h:" "engine/print/page.h:" \
  "preview/server.h:"

run_case floors_broken 1 \
  "engine/io/messages.cpp: includes engine/print/page.h (floor 6 print, above or beside floor 4 io)
engine/layout/fields.cpp: includes render/sheet.h (floor 8 render, above or beside floor 5 layout)
engine/print/page.cpp: includes engine/script/vars.h (floor 6 script, above or beside floor 6 print)
platform/console.cpp: includes preview/server.h (floor 9 preview, above or beside floor 2 platform)
render/glyphs.cpp: includes shared/launch.h (render/ includes only text/ and platform/)
render/sheet.cpp: includes engine/print/page.h (render/ includes only text/ and platform/)
render/sheet.cpp: includes preview/server.h (floor 9 preview, above or beside floor 8 render)" \
  "engine/io/messages.cpp:engine/print/page.h" "engine/layout/fields.cpp:render/sheet.h" \
  "engine/print/page.cpp:engine/script/vars.h" "platform/console.cpp:preview/server.h" \
  "render/glyphs.cpp:shared/launch.h" "render/sheet.cpp:engine/print/page.h,preview/server.h"

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
