# Sourced by scripts that wait for what they started.
# within SECONDS COMMAND...: true once the command succeeds, polled a tenth of a second apart.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
