#!/bin/sh
# Runs the keyring tests of the pairing-code store against a real Secret Service
# (gnome-keyring, unlocked with a test password, inside its own D-Bus session), then checks from
# outside: secret-tool finds the code under the device id, and the settings file holds none.
# Usage: pairing_keyring_check.sh <test program>
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export KIVO_KEYRING_TEST=1 KIVO_KEYRING_REPORT="$work/settings-file"

dbus-run-session -- sh -c '
  set -eu
  printf "kivo-test-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$0" --gtest_filter="PairingKeyring.*"
  code=$(secret-tool lookup server "kivo_studio pairing codes" user sim-device-1)
  [ "$code" = 1234567890123 ] || { echo "secret-tool found \"$code\" for sim-device-1"; exit 1; }
  moved=$(secret-tool lookup server "kivo_studio pairing codes" user sim-device-2)
  [ "$moved" = 987654321 ] || { echo "secret-tool found \"$moved\" for sim-device-2"; exit 1; }
' "$program"

python3 - "$(cat "$KIVO_KEYRING_REPORT")" <<'PY'
import configparser, sys
parser = configparser.ConfigParser()
parser.read(sys.argv[1])
codes = dict(parser["PairingKeys"]) if parser.has_section("PairingKeys") else {}
if codes:
    sys.exit("pairing codes in the settings file: %s" % sorted(codes))
print("no pairing code in", sys.argv[1])
PY
