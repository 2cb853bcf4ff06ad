#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments pass through
# (the first names the database to open).
set -euo pipefail
"$(dirname "$0")/tools/setup.sh"
exec "$(dirname "$0")/build/SQLite-Corvanedb" "$@"
