#!/usr/bin/env bash
# Runs a command against the test sound server: the one named by PULSE_SERVER
# when it answers (tools/dev.sh test starts one), otherwise a private one that
# lives for this command only.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -n ${PULSE_SERVER:-} ]] && pactl info >/dev/null 2>&1; then
  exec "$@"
fi
source "$here/sound-server.sh"
start_test_sound_server || exit 1
"$@"
status=$?
stop_test_sound_server
exit $status
