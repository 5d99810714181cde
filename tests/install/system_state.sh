#!/usr/bin/env bash
# The test suite leaves the machine's own Quillet alone: `record` notes, before any test runs,
# what `dpkg --verify quillet` says of the installed package and the checksum of every
# installed quillet and texttoquillet (through links, as a manual install makes them);
# `compare`, after the last test, fails when any of it changed. With the package installed
# and unchanged, `dpkg --verify quillet` is clean at the end as it was at the start.
# Usage: system_state.sh record|compare STATE_FILE
set -euo pipefail
mode=$1 state=$2

snapshot() {
  if dpkg-query -W -f='${db:Status-Status}\n' quillet 2>/dev/null | grep -qx installed; then
    echo "dpkg --verify quillet:"
    dpkg --verify quillet 2>&1 || true
  else
    echo "package quillet: not installed"
  fi
  local f
  for f in /usr/bin/quillet /usr/local/bin/quillet \
           /usr/lib/cups/filter/texttoquillet /usr/local/lib/cups/filter/texttoquillet; do
    if [ -e "$f" ]; then
      sha256sum "$(readlink -f "$f")" | sed "s|  .*|  $f|"
    fi
  done
}

case $mode in
  record)
    snapshot >"$state"
    cat "$state"
    ;;
  compare)
    [ -f "$state" ] || { echo "no state recorded in $state" >&2; exit 1; }
    now=$(snapshot)
    if ! diff -u "$state" - <<<"$now" >&2; then
      echo "the tests changed the machine's installed Quillet (above: before and after)" >&2
      exit 1
    fi
    echo "$now"
    echo "the installed Quillet is as it was before the tests"
    ;;
  *)
    echo "usage: system_state.sh record|compare STATE_FILE" >&2
    exit 2
    ;;
esac
