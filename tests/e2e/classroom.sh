#!/usr/bin/env bash
# A classroom as a teacher sets it up: the Debian package installed with apt-get, every switch of
# [Locked] set in /etc/malvora/malvora.ini, the program started by an ordinary user whose own
# settings file says otherwise. The child cannot end it (Alt+F4, the close control, Escape,
# Ctrl+Q, the end button with a wrong PIN), cannot leave full screen, open the web page or print
# a second page on a real print server; drawings go to the pattern's folder, made for the user
# alone, and a second save of a name makes a new one. The teacher's PIN ends it and the options
# are saved, none of the locked ones into the user's file. Root only; the package goes again
# however the test ends, and with it the machine's settings file.
BUILD=$(cd "${1:?usage: $0 <program folder>}/.." && pwd)
source "$(dirname "$0")/lib.bash"
[ "$(id -u)" = 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
need cpack apt-get dpkg-deb dpkg-query setpriv flock lpstat
[ -f "$BUILD/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD"
USER_ID=65534 # nobody
USER_NAME=$(id -nu $USER_ID)
PIN=4711
export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -y -q -o DPkg::Lock::Timeout=600)

take_package_lock
# Purges the package, the machine's settings file with it, also one that dpkg left half installed.
remove_package() {
    package_gone && [ ! -e /etc/malvora/malvora.ini ] && return 0
    package_gone || "${APT[@]}" purge malvora >>"$WORK/purge.log" 2>&1 \
        || dpkg --purge --force-remove-reinstreq malvora >>"$WORK/purge.log" 2>&1
    # A settings file of this test's that no package owns goes as well.
    package_gone && rm -f /etc/malvora/malvora.ini && rmdir /etc/malvora 2>/dev/null
    package_gone
}
if ! package_gone; then
    echo "note: removing the malvora package installed before (state $(package_state))"
    remove_package || fail "the malvora package installed before cannot be removed: $(cat "$WORK/purge.log")"
fi
[ -e /etc/malvora/malvora.ini ] && fail "/etc/malvora/malvora.ini is there without the package"
CLEANUP+=(remove_package)

cpack -G DEB -B "$WORK/pkg" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$WORK/cpack.log")"
DEB=$(ls "$WORK"/pkg/malvora_*.deb)
"${APT[@]}" install --no-install-recommends "$DEB" >"$WORK/apt-install.log" 2>&1 \
    || fail "apt-get install failed: $(tail -20 "$WORK/apt-install.log")"
[ "$(package_state)" = i ] && [ -x /usr/bin/malvora ] || fail "the package is not installed"

HASH=$(echo "$PIN" | /usr/bin/malvora --hash-pin) || fail "--hash-pin failed: $HASH"
[[ "$HASH" == sha256\$* ]] && [[ "$HASH" != *"$PIN"* ]] || fail "--hash-pin printed '$HASH'"
# German and lesson 6 locked; the user's file below asks for English and lesson 1.
printf '%s\n' '[Defaults]' 'Width=8' '[Locked]' 'Sprache=0' 'Image=6' 'Lessons=5-8' \
    'FullScreen=-1' 'NoEnd=-1' "EndPin=$HASH" 'NoWeb=-1' 'Prints=1' 'PrintPause=1' \
    'Pictures=%h/schule/%u' 'NewName=-1' >/etc/malvora/malvora.ini

UHOME=$(mktemp -d "${TMPDIR:-/tmp}/malvora-user.XXXXXX")
CLEANUP+=("rm -rf '$UHOME'")
mkdir -p "$UHOME/run" "$UHOME/bin" "$UHOME/.config/Malvora V"
chmod 700 "$UHOME/run"
UINI="$UHOME/.config/Malvora V/Malvora V.ini"
printf '[Optionen]\r\nSprache=1\r\nImage=1\r\nWidth=20\r\n' >"$UINI"
# The desktop's opener is a stand-in that notes what it was asked to open.
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$UHOME/opened.log" >"$UHOME/bin/xdg-open"
chmod +x "$UHOME/bin/xdg-open"
chown -R $USER_ID:$USER_ID "$UHOME"
start_display
start_printserver || { echo "SKIP: no print server of our own can run here (root, cupsd, cups-pdf)"; exit 77; }
AS_USER=(setpriv --reuid=$USER_ID --regid=$USER_ID --clear-groups
    env -i HOME="$UHOME" XDG_RUNTIME_DIR="$UHOME/run" PATH="$UHOME/bin:/usr/bin:/bin")
start_session_bus "$UHOME/run" "${AS_USER[@]}"
"${AS_USER[@]}" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    CUPS_SERVER="$CUPS_SERVER" /usr/bin/malvora >"$WORK/classroom.log" 2>&1 &
APP=$!
PIDS+=($APP)
WIN=$(wait_window "Malvora V") || fail "the installed program showed no drawing window: $(cat "$WORK/classroom.log")"
eventually window_sized "$WIN" 1280 1024 || fail "the drawing window is not full screen: ${WIDTH}x$HEIGHT"

# Waits until the program has taken every event sent before: the PIN box that the end button
# shows comes after them. PINBOX is its id. The end question has the same title: the PIN box is
# told by its size, PIN_SIZE, which the first one set.
pin_box() {
    click_toolbar "$WIN" 9
    PINBOX=$(wait_window "Malvora") && eventually focused "$PINBOX" && window_geometry "$PINBOX" || return 1
    [ -n "${PIN_SIZE:-}" ] || PIN_SIZE="$WIDTH $HEIGHT"
    [ "$WIDTH $HEIGHT" = "$PIN_SIZE" ] || { echo "a window 'Malvora' of ${WIDTH}x$HEIGHT, not the PIN box"; return 1; }
}
box_closed() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
close_pin_box() {
    xdotool key Escape
    eventually box_closed "$PINBOX" || fail "the PIN box did not close at Escape"
}
# The PIN box before anything else: its size tells it from the end question.
pin_box || fail "the end button showed no PIN box"
close_pin_box
# Each way a child ends a program, then a wrong PIN: the program runs on, no question shown.
attempts=("key Escape" "key ctrl+q" "key alt+F4" "close control" "key F11" "wrong PIN")
for attempt in "${attempts[@]}"; do
    xdotool windowactivate --sync "$WIN" 2>/dev/null
    eventually focused "$WIN" || fail "the drawing window did not get the keyboard"
    case "$attempt" in
        key*) xdotool $attempt ;;
        close*) wmctrl -c "Malvora V" ;;
        wrong*)
            pin_box || fail "the end button showed no PIN box"
            xdotool type --delay 30 0000
            xdotool key Return
            eventually box_closed "$PINBOX" || fail "the PIN box did not close at Return"
            ;;
    esac
    pin_box || fail "after $attempt: the program did not go on (ended: $(kill -0 $APP 2>/dev/null || echo yes)): $(cat "$WORK/classroom.log")"
    [ "$(xdotool search --onlyvisible --name '^Malvora$' | wc -l)" = 1 ] \
        || fail "after $attempt a second window 'Malvora' (the end question) is shown"
    close_pin_box
    kill -0 $APP 2>/dev/null || fail "$attempt ended the program"
    window_sized "$WIN" 1280 1024 || fail "after $attempt the window left full screen: ${WIDTH}x$HEIGHT"
done
pass "Escape, Ctrl+Q, Alt+F4, the close control and a wrong PIN left the program running; F11 left it full screen"

# The web button is disabled: a click opens nothing (the PIN box after it shows it was taken).
click_toolbar "$WIN" 8
pin_box || fail "no PIN box after the web button"
close_pin_box
[ ! -e "$UHOME/opened.log" ] || fail "the web button opened: $(cat "$UHOME/opened.log")"
pass "the web button opened nothing"

# One print comes out; the print button is disabled from then on.
jobs_done() { lpstat -W completed -o "$QUEUE" 2>/dev/null | wc -l; }
click_toolbar "$WIN" 5
printed() { [ "$(ls "$PRINTED"/*.pdf 2>/dev/null | wc -l)" = 1 ] && [ -z "$(lpstat -o 2>/dev/null)" ]; }
eventually printed || fail "no page came out of the printer: $(cat "$WORK/classroom.log")"
printed_at=$(date +%s)

# Drawings go to the pattern's folder, made for the user alone; the same name twice makes a
# second drawing.
FOLDER="$UHOME/schule/$USER_NAME"
save_with_ctrl_s "$WIN" Zug "$FOLDER/Zug.bmp" || fail "no drawing in $FOLDER: $(ls -laR "$UHOME/schule" 2>&1)"
[ "$(stat -c '%a %u' "$FOLDER")" = "700 $USER_ID" ] || fail "the folder is $(stat -c '%a %U' "$FOLDER")"
[ "$(stat -c %u "$FOLDER/Zug.bmp")" = $USER_ID ] || fail "the drawing is not the user's"
first=$(md5sum <"$FOLDER/Zug.bmp")
touch -d '2000-01-01' "$FOLDER/Zug.bmp"
save_with_ctrl_s "$WIN" Zug "$FOLDER/Zug (2).bmp" || fail "the second save made no 'Zug (2).bmp': $(ls -la "$FOLDER")"
[ "$(stat -c %Y "$FOLDER/Zug.bmp")" = "$(date -d 2000-01-01 +%s)" ] && [ "$(md5sum <"$FOLDER/Zug.bmp")" = "$first" ] \
    || fail "the second save replaced Zug.bmp"
shown Malvora && fail "the second save asked a question"
pass "Ctrl+S saved Zug.bmp into $FOLDER (700, the user's; the German name box of the locked language) and the same name again as 'Zug (2).bmp'"

# The pause after the print is over, the limit holds: a second click prints nothing.
eventually test $(($(date +%s) - printed_at)) -ge 2
click_toolbar "$WIN" 5
pin_box || fail "no PIN box after the second print"
close_pin_box
[ "$(ls "$PRINTED"/*.pdf | wc -l)" = 1 ] && [ -z "$(lpstat -o 2>/dev/null)" ] && [ "$(jobs_done)" = 1 ] \
    || fail "a second print went out: $(ls "$PRINTED"; lpstat -W all -o)"
pass "Prints=1: one page came out, the second print was refused"

# The teacher's PIN, then the question answered Yes, ends the program.
pin_box || fail "the end button showed no PIN box"
xdotool type --delay 30 "$PIN"
xdotool key Return
eventually box_closed "$PINBOX" || fail "the PIN box did not close at the teacher's PIN"
QUESTION=$(wait_window "Malvora") || fail "the teacher's PIN brought no end question"
eventually focused "$QUESTION" || fail "the end question did not get the keyboard"
window_geometry "$QUESTION"
[ "$WIDTH $HEIGHT" != "$PIN_SIZE" ] || fail "after the teacher's PIN the PIN box came again"
xdotool key Return
wait_exit $APP || fail "Yes to the end question did not end the program"
# The options are saved, none of the locked ones: the user's own values stand.
tr -d '\r' <"$UINI" >"$WORK/user.ini"
grep -qx 'Sprache=1' "$WORK/user.ini" && grep -qx 'Image=1' "$WORK/user.ini" \
    || fail "the shutdown wrote a locked value into the user's file: $(cat "$WORK/user.ini")"
grep -qx 'Width=20' "$WORK/user.ini" && grep -q '^Sound=' "$WORK/user.ini" && grep -q '^CLeft=' "$WORK/user.ini" \
    || fail "the shutdown did not save the options: $(cat "$WORK/user.ini")"
pass "the teacher's PIN and Yes ended the program; the options were saved, the user's Sprache=1 and Image=1 left as they were"
echo "5 passed, 0 failed"
