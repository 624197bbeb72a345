# A private PulseAudio server with a null sink for the speech tests: playback,
# devices and timing are real and silent. Sourced by tools/dev.sh and by
# tools/with-sound-server.sh.
#
#   start_test_sound_server   starts the server and exports PULSE_SERVER and
#                             PULSE_RUNTIME_PATH; fails when it does not answer
#   stop_test_sound_server    stops the server this shell started

start_test_sound_server() {
  local dir
  dir=$(mktemp -d /tmp/zilumo-pulse.XXXXXX) || return 1
  export PULSE_RUNTIME_PATH="$dir"
  export PULSE_STATE_PATH="$dir"
  export PULSE_SERVER="unix:$dir/native"
  # -n: no default script, only the modules named here. As root the server
  # warns that it is meant for a user session; that is harmless for a private,
  # socket-only instance. Exit on idle and autospawn stay off.
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit=no -n \
    --use-pid-file=yes --system=no \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    --load="module-null-sink sink_name=zilumo_null" \
    --log-target=file:"$dir/log" >/dev/null 2>&1 || true
  local ok=1
  for _ in $(seq 50); do
    if pactl info >/dev/null 2>&1; then ok=0; break; fi
    sleep 0.1
  done
  if [[ $ok -ne 0 ]]; then
    echo "start_test_sound_server: the PulseAudio server did not start; see $dir/log" >&2
    return 1
  fi
  pactl set-default-sink zilumo_null >/dev/null 2>&1 || true
  _zilumo_pulse_dir="$dir"
}

stop_test_sound_server() {
  local dir=${_zilumo_pulse_dir:-}
  [[ -n $dir ]] || return 0
  local pid=""
  [[ -r $dir/pid ]] && pid=$(cat "$dir/pid" 2>/dev/null)
  pactl exit >/dev/null 2>&1 || { [[ -n $pid ]] && kill "$pid" 2>/dev/null; } || true
  for _ in $(seq 50); do
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -rf "$dir"
  unset _zilumo_pulse_dir PULSE_SERVER PULSE_RUNTIME_PATH PULSE_STATE_PATH
}
