#!/bin/sh
# Starts the program on the demo board in BUILD/demo. The board is copied from
# demo/ the first time only, so edits made in the program persist between runs.
set -e
build=${1:-build}
if [ ! -d "$build/demo" ]; then
  mkdir -p "$build/demo"
  cp -R demo/. "$build/demo/"
fi
if [ -d "$build/screens" ]; then cp "$build"/screens/*.bsv "$build/demo/" 2>/dev/null || true; fi
cd "$build/demo"
exec ../quorvel
