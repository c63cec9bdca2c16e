#!/bin/sh
# Renders a manual page as man does (preconv, the man macros, a UTF-8 terminal) and fails on any
# warning.  Usage: man_lint.sh PAGE
set -u
page=$1
if ! command -v groff >/dev/null 2>&1; then
  echo "skipped: groff is missing (Debian package groff-base)"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 groff -k -ww -b -z -man -Tutf8 "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
  fi
fi
echo "$page: no warnings"
