#!/usr/bin/env bash
# A machine whose sound device cannot be opened: lumarind-host says once, in its own words and
# under --verbose only, that sound is off, and OpenAL's and ALSA's own errors stay off the terminal unless ALSOFT_LOGLEVEL
# asks for them. The device is made to fail by pointing OpenAL's ALSA output at a device that
# does not exist.
#   quiet_sound_test.sh BIN_DIR SYSTEM_SETUP
set -uo pipefail
bin=$1 setup=$2
source "$(dirname "$0")/staged_engine.sh"
stage_engine "$bin" "$setup" "$bin/LMDSOUND.so" "$bin/LM_WAVES.REZ"
printf '[general]\ndrivers=alsa\n[alsa]\ndevice=lumarind-no-such-device\n' > "$work/alsoft.conf"
export ALSOFT_CONF=$work/alsoft.conf ALSOFT_DRIVERS=alsa
unset ALSOFT_LOGLEVEL
fail() { echo "FAILED: $*"; exit 1; }

# The note is for --verbose: said once there, not at all without it.
"${host[@]}" new "$work/tank.lmn" 640 480 >/dev/null 2>"$work/err" || fail "new: $(cat "$work/err")"
said=$(grep -c "no sound device was found; sound is off" "$work/err")
[ "$said" = 0 ] || fail "sound off said unasked: $(cat "$work/err")"
if grep -E "ALSA lib|AL lib" "$work/err"; then fail "the sound libraries spoke unasked"; fi
"${host[@]}" --verbose run "$work/tank.lmn" 0 >/dev/null 2>"$work/err" || fail "run: $(cat "$work/err")"
said=$(grep -c "no sound device was found; sound is off" "$work/err")
[ "$said" = 1 ] || fail "sound off said $said times under --verbose: $(cat "$work/err")"

# Asked for: OpenAL's log (and ALSA's) as the libraries write it.
ALSOFT_LOGLEVEL=3 "${host[@]}" run "$work/tank.lmn" 0 >/dev/null 2>"$work/err" ||
  fail "run: $(cat "$work/err")"
grep -q "AL lib" "$work/err" || fail "ALSOFT_LOGLEVEL=3 shows no OpenAL log: $(cat "$work/err")"
echo "quiet sound: ok"
