#!/usr/bin/env bash
# Keeps the house acyclic: every source file may include only headers of floors below its own (or
# of its own folder), never one above, nor one of a sibling on the same floor.
#   floor 0  shared/, the generated texts.h
#   floor 1  text/
#   floor 2  platform/
#   floor 3  engine/common.h, engine/memory/
#   floor 4  engine/io/
#   floor 5  engine/layout/
#   floor 6  engine/script/, engine/print/ (siblings)
#   floor 7  engine/driver/
#   floor 8  launcher/, tools/, bench/, tests/ (programs; they may include anything below)
# Exceptions: none.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# The floor and the group of a path (file or header); the group tells siblings apart.
place() {
  case "$1" in
    shared/* | texts.h) echo "0 shared" ;;
    text/*) echo "1 text" ;;
    platform/*) echo "2 platform" ;;
    engine/common.h | engine/memory/*) echo "3 memory" ;;
    engine/io/*) echo "4 io" ;;
    engine/layout/*) echo "5 layout" ;;
    engine/script/*) echo "6 script" ;;
    engine/print/*) echo "6 print" ;;
    engine/driver/*) echo "7 driver" ;;
    *) echo "8 program" ;;
  esac
}

status=0
while IFS= read -r file; do
  read -r floor group < <(place "$file")
  while IFS= read -r header; do
    read -r hfloor hgroup < <(place "$header")
    if ((hfloor > floor)) || { ((hfloor == floor)) && [[ $hgroup != "$group" ]] && ((floor < 8)); }; then
      echo "$file: includes $header (floor $hfloor $hgroup, above or beside floor $floor $group)"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find shared text platform engine launcher tools bench -name '*.h' -o -name '*.cpp' | sort)
exit $status
