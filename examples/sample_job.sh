#!/bin/sh
# Prints the shipping-label example into OUT/sample.prn and renders its preview (OUT/sample.pdf
# and OUT/sample-1.png).  Usage: examples/sample_job.sh BUILD_DIR OUT_DIR
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

# The printer file is appended to, so each job starts from an empty one.
rm -f "$out/sample.prn"
# Run from the examples folder, as an operator would.
cd "$examples"
MOK_PRINTER="$out/sample.prn" "$build/mok" /M shipping.def
"$build/mokview" -o "$out/sample.pdf" "$out/sample.prn"
"$build/mokview" -f png -o "$out/sample.png" "$out/sample.prn"
echo "printed $out/sample.prn; preview $out/sample.pdf and $out/sample-1.png"
