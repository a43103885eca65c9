#!/usr/bin/env bash
# Start-up of kivo_studio under a real X server: run by CTest inside xvfb-run.
#   startup_test.sh PROBE STUDIO DATA_DIR OVERRIDE_QM DRIVER_STAND_IN LSAN_SUPPRESSIONS
# PROBE is the program's start-up with test hooks (startup_probe.cpp), STUDIO the program,
# DRIVER_STAND_IN a module that keeps memory until it is closed, as graphics drivers do,
# LSAN_SUPPRESSIONS the leaks of system libraries that are not the program's.
# Each case runs with a home, data, settings and working folder of its own.
set -uo pipefail

probe=$(realpath "$1")
studio=$(realpath "$2")
data=$(realpath "$3")
override_qm=$(realpath "$4")
driver_stand_in=$(realpath "$5")
suppressions=$(realpath "$6")

export QT_QPA_PLATFORM=xcb
# In sanitizer builds: leaks inside system libraries are not the program's. The probe keeps
# every library loaded to the end, so a report names the library a leak comes from.
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LANG=C.UTF-8
unset LC_ALL LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# fresh_case NAME: a clean environment for one run; sets $case_dir and $out.
fresh_case() {
  case_dir=$work/$1
  mkdir -p "$case_dir/home" "$case_dir/data" "$case_dir/config" "$case_dir/cache" "$case_dir/runtime" "$case_dir/cwd"
  chmod 700 "$case_dir/runtime"
  export HOME=$case_dir/home XDG_DATA_HOME=$case_dir/data XDG_CONFIG_HOME=$case_dir/config
  export XDG_CACHE_HOME=$case_dir/cache XDG_RUNTIME_DIR=$case_dir/runtime
  out=$case_dir/output.txt
  echo "== $1"
}

# run_probe EXPECTED_STATUS [ARGS...]: runs the probe in the case's working folder.
run_probe() {
  local expected=$1
  shift
  local status=0
  (cd "$case_dir/cwd" && "$probe" "$@") >"$out" 2>&1 || status=$?
  if [ "$status" != "$expected" ]; then
    fail "exit status $status, expected $expected"
    sed 's/^/    /' "$out"
  fi
}

expect_line() {
  grep -qxF -- "$1" "$out" || { fail "no line '$1'"; sed 's/^/    /' "$out"; }
}

expect_text() {
  grep -qF -- "$1" "$out" || { fail "no text '$1'"; sed 's/^/    /' "$out"; }
}

expect_folders() {
  local base="$XDG_DATA_HOME/Orvan/Kivo Studio"
  for folder in DeviceData ParameterData RecordingData AutoLearnData Certificates; do
    [ -d "$base/$folder" ] || fail "folder $base/$folder missing"
  done
  expect_text "StandardPath::init(): \"$base\" true true true true true"
}

facts="file://$data/print_start_facts.qml"

fresh_case defaults
KIVO_PROBE_ROOT=$facts run_probe 0
expect_line 'qml: mainArguments={"darkMode":false,"developerExtensions":false,"pkiName":"ProductionPKI"}'
grep -qE '^qml: Compile_Date=[0-9]{4}-[0-9]{2}-[0-9]{2}$' "$out" || fail "no Compile_Date line"
grep -qE '^qml: VCS_Revision=~.+$' "$out" || fail "no VCS_Revision line"
expect_line 'PasswordCheck selftest: true'
expect_line 'qml: defaultLanguage=en_US'
expect_line 'qml: applicationName=Kivo Studio'
expect_line 'qml: displayName=Kivo Studio'
expect_line 'qml: version=01.00Z0000'
expect_line 'qml: registered=5 standardButtonHeight=59'
expect_line 'qml: qrCode=1 165x165' # ready; the link needs a version 4 symbol, 33 modules of 5 pixels
expect_folders

fresh_case test_pki
KIVO_PROBE_ROOT=$facts run_probe 0 --cert TestPKI
expect_line 'qml: mainArguments={"darkMode":false,"developerExtensions":false,"pkiName":"TestPKI"}'
expect_text 'certificate set TestPKI is neither built in'

fresh_case unsafe_pki
KIVO_PROBE_ROOT=$facts run_probe 1 --cert ../../x
expect_text "Invalid certificate set name '../../x'"
[ ! -e "$XDG_DATA_HOME/Orvan" ] || fail "folders were created for a refused command line"

fresh_case broken_root
KIVO_PROBE_ROOT="file://$data/broken_root.qml" run_probe 255

# The folders keep their name whatever the language and its table say the title is.
fresh_case german_with_stray_table
cp "$override_qm" "$case_dir/cwd/translation_de_DE.qm"
LANG=de_DE.UTF-8 KIVO_PROBE_ROOT=$facts run_probe 0
expect_line 'qml: defaultLanguage=de_DE'
expect_line 'qml: displayName=Kivo Studio'
grep -qF 'working directory' "$out" && fail "a table in the working directory was read unasked"

fresh_case german_with_table_asked_for
cp "$override_qm" "$case_dir/cwd/translation_de_DE.qm"
LANG=de_DE.UTF-8 KIVO_TRANSLATION_OVERRIDE=1 KIVO_PROBE_ROOT=$facts run_probe 0
expect_line 'qml: displayName=Kivo Studio (Entwurf)'
expect_line 'qml: applicationName=Kivo Studio'
expect_text 'from the working directory for language "de_DE"'
expect_folders

# An interface document that cannot be loaded: the splash ends on the failure text, looks
# like the reference, and the program ends cleanly.
fresh_case splash
shot=$case_dir/splash.png
reference=$data/splash_failure.png
if [ -f "$reference" ]; then
  KIVO_PROBE_BREAK_INTERFACE=1 KIVO_PROBE_SCREENSHOT=$shot KIVO_PROBE_REFERENCE=$reference run_probe 0
else
  KIVO_PROBE_BREAK_INTERFACE=1 KIVO_PROBE_SCREENSHOT=$shot run_probe 0
  fail "no reference image $reference"
fi
expect_line 'qml: Splash: Failed to start :('
if [ -n "${KIVO_WRITE_REFERENCE:-}" ] && [ -f "$shot" ]; then
  cp "$shot" "$reference"
  echo "reference written to $reference"
fi
settings="$XDG_CONFIG_HOME/Orvan/Kivo Studio.conf"
if [ -f "$settings" ]; then
  grep -qx 'visibility=2' "$settings" || fail "first start did not store visibility 2: $(cat "$settings")"
  grep -qx 'width=500' "$settings" || fail "first start did not store width 500: $(cat "$settings")"
  grep -qx 'height=650' "$settings" || fail "first start did not store height 650: $(cat "$settings")"
else
  fail "no settings file $settings"
fi

# stored_agreement: the agreed licence version in the case's settings store, read as Python
# reads an INI file; empty when none is stored.
stored_agreement() {
  python3 - "$XDG_CONFIG_HOME/Orvan/Kivo Studio.conf" <<'PY'
import configparser, sys
store = configparser.ConfigParser(interpolation=None)
store.read(sys.argv[1])
print(store.get("Agreements", "agreedToEULAVersion", fallback=""))
PY
}

expect_no_start_failure() {
  grep -qxF 'qml: Splash: Failed to start :(' "$out" && fail "the interface failed to start"
}

# First start: the licence dialog at 95 % of the window, with the document shown before
# Accept is offered. Accept stores version 1; the next start goes straight to the Connect tab.
fresh_case licence_accepted
KIVO_PROBE_LICENCE=accept run_probe 0
expect_no_start_failure
expect_line 'probe: licence dialog shown, height 618 of 650 accept Accept reject Exit pages 3 document eula_en.pdf title EULA'
expect_line 'probe: licence dialog closed'
[ "$(stored_agreement)" = 1 ] || fail "Accept stored '$(stored_agreement)', expected 1"
KIVO_PROBE_LICENCE=absent run_probe 0
expect_no_start_failure
expect_line 'probe: licence dialog visible false tab 0 header mainTitleRow title Select interface'

# Exit ends the program and stores no agreement. The system language picks the document and
# the texts: LANG | the dialog as shown (buttons, pages, document, title).
while IFS='|' read -r language shown; do
  fresh_case "licence_declined_${language%%.*}"
  LANG=$language KIVO_PROBE_LICENCE=exit run_probe 0
  expect_no_start_failure
  expect_line "probe: licence dialog shown, height 618 of 650 $shown"
  [ -z "$(stored_agreement)" ] || fail "Exit stored an agreement: '$(stored_agreement)'"
done <<'ROWS'
C.UTF-8|accept Accept reject Exit pages 3 document eula_en.pdf title EULA
de_DE.UTF-8|accept Annehmen reject Beenden pages 3 document eula_de.pdf title EULA
ROWS

# The leak check (sanitizer builds): memory that a graphics driver keeps until it is closed is
# not the program's, and does not fail a run; memory the program itself loses does.
fresh_case driver_keeps_memory
KIVO_PROBE_DRIVER_STAND_IN=$driver_stand_in KIVO_PROBE_ROOT=$facts run_probe 0
expect_line 'probe: driver stand-in opened, allocated and closed'
expect_line 'qml: version=01.00Z0000'

fresh_case program_loses_memory
status=0
(cd "$case_dir/cwd" && KIVO_PROBE_LEAK=1 KIVO_PROBE_ROOT=$facts "$probe") >"$out" 2>&1 || status=$?
expect_line 'probe: lost 64 bytes on purpose'
if grep -qxF 'probe: leak check built in: yes' "$out"; then
  [ "$status" != 0 ] || fail "a leak of the program's own memory passed the leak check"
  expect_text 'LeakSanitizer: detected memory leaks'
  expect_text 'Direct leak of 64 byte(s)'
else
  [ "$status" = 0 ] || { fail "exit status $status without a leak check"; sed 's/^/    /' "$out"; }
fi

# The program itself, from its own resources: it starts without the failure text and keeps
# running until it is ended.
fresh_case program
(cd "$case_dir/cwd" && exec "$studio") >"$out" 2>&1 &
pid=$!
sleep 5
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
else
  fail "kivo_studio ended on its own"
  sed 's/^/    /' "$out"
fi
wait "$pid" 2>/dev/null
expect_no_start_failure

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all start-up checks passed"
