#!/usr/bin/env bash
# `make run`: runs the most complete part of Lumarind that exists so far (see README).
set -euo pipefail
build=${1:-build/release}
ctest --test-dir "$build" --output-on-failure
