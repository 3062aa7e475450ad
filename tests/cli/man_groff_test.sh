#!/bin/sh
# The manual pages as groff reads them: nothing to warn of, on the default
# device and on the terminal ones man uses.
#   man_groff_test.sh PAGE...
# Exit 77 (skipped) without groff.
command -v groff >/dev/null 2>&1 || { echo "skipped: no groff"; exit 77; }
status=0
for page in "$@"; do
  for device in ps utf8 ascii; do
    warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page (-T$device):"
      echo "$warnings"
      status=1
    fi
  done
done
exit $status
