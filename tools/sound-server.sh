# A private PulseAudio server with a null sink for the speech tests: playback,
# devices and timing are real and silent. Sourced by tools/dev.sh.

start_test_sound_server() {
  export PULSE_RUNTIME_PATH
  PULSE_RUNTIME_PATH=$(mktemp -d /tmp/zilumo-pulse.XXXXXX)
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
    --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
    --load="module-null-sink sink_name=zilumo_null" \
    --log-target=file:"$PULSE_RUNTIME_PATH/log" >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  pactl set-default-sink zilumo_null >/dev/null 2>&1 || true
}

stop_test_sound_server() {
  pactl exit >/dev/null 2>&1 || pkill -f "zilumo-pulse" 2>/dev/null || true
}
