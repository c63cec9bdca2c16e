#!/bin/sh
# Builds the Debian package from the build folder, unpacks it into a scratch root with dpkg -x and
# runs a job with the programs from there.  Usage: deb_test.sh BUILD_DIR VERSION SOURCE_DIR
set -eu
build=$1
version=$2
source=$3
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing (Debian packages cmake and dpkg-dev)"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mok-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

cd "$scratch"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >cpack.log 2>&1; then
  cat cpack.log
  fail "cpack -G DEB"
fi
arch=$(dpkg --print-architecture)
deb="$scratch/pkg/mok_${version}-1_${arch}.deb"
[ -f "$deb" ] || { ls "$scratch/pkg"; fail "no package named $(basename "$deb")"; }

# The package's fields: Depends computed from the linked libraries (and libzint, which the engine
# loads when a layout needs it), the recommended helpers.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 zlib1g libzint libzbar libdmtx; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib" ;; esac
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "unifont, cups-client" ] || fail "Recommends is '$recommends'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "Version is not $version-1"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/mok usr/bin/mok_ovl usr/bin/mokview usr/bin/mok_preview \
  usr/share/man/man1/mok.1.gz usr/share/man/man1/mokview.1.gz usr/share/man/man5/mok.def.5.gz \
  usr/share/doc/mok/copyright usr/share/doc/mok/changelog.Debian.gz \
  usr/share/doc/mok/examples/shipping.def usr/share/doc/mok/examples/README.md; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
# Each compressed page holds its source's bytes.
for page in man1/mok.1 man1/mokview.1 man5/mok.def.5; do
  gzip -dc "$root/usr/share/man/$page.gz" | cmp -s - "$source/doc/$(basename "$page")" ||
    fail "/usr/share/man/$page.gz is not doc/$(basename "$page") compressed"
done

# lintian (Debian lintian) reports no error on the package.
if command -v lintian >/dev/null 2>&1; then
  lintian --allow-root "$deb" >lintian.log 2>&1 || true
  if grep -q '^E: ' lintian.log; then
    cat lintian.log
    fail "lintian reports errors"
  fi
  echo "lintian: no error"
else
  echo "lintian is missing (Debian lintian): its check is skipped"
fi

# A job from the scratch root. PATH names no folder with an engine: the launcher must find the
# one beside itself. A message section writes its line to the print port with a CR LF line end.
mkdir work
cd work
printf '/PRINT_MSG\r\nHELLO\r\n/END\r\n' >job.def
status=0
PATH=/nonexistent MOK_PRINTER="$scratch/work/out.prn" "$root/usr/bin/mok" /M job.def \
  </dev/null >console.out 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat console.out; fail "mok from the package ended with $status"; }
[ ! -s console.out ] || { cat console.out; fail "/M left console output"; }
printf 'HELLO\r\n' >expected.prn
cmp out.prn expected.prn || fail "the printer got other bytes: $(od -c out.prn | head -3)"

# The packaged example and preview: a sheet of shipping labels becomes a PDF.
cp "$root/usr/share/doc/mok/examples/shipping.def" .
PATH=/nonexistent MOK_PRINTER="$scratch/work/ship.prn" "$root/usr/bin/mok" /M shipping.def \
  </dev/null >/dev/null 2>&1 || fail "the packaged example did not print"
"$root/usr/bin/mokview" -o ship.pdf ship.prn || fail "the packaged mokview failed"
[ "$(head -c 5 ship.pdf)" = "%PDF-" ] || fail "mokview wrote no PDF"
echo "package $(basename "$deb") installs and prints"
