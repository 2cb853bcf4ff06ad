#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests: ./test.sh does),
# and starts it. Arguments pass through (the first names the database to open).
set -euo pipefail
"$(dirname "$0")/tools/setup.sh" --target SQLite-Corvanedb
exec "$(dirname "$0")/build/SQLite-Corvanedb" "$@"
