#!/usr/bin/env bash
# Builds everything and runs the suite's end-to-end demonstration
# (scripts/demo-steps.sh) in a fresh folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec scripts/demo-steps.sh
