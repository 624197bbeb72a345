#!/usr/bin/env bash
# Runs a command against a test sound server of its own (tools/sound-server.sh:
# PulseAudio with a null sink), started for the command and stopped after it.
# Tests that listen to the sink get it to themselves, even when ctest runs
# several at once.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sound-server.sh"
start_test_sound_server || exit 1
"$@"
status=$?
stop_test_sound_server
exit $status
