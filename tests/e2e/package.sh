#!/usr/bin/env bash
# The Debian package as a machine's administrator installs it: built with CPack, no error from
# lintian, installed with apt-get. /usr/bin/malvora, started by an ordinary user from its menu
# entry, saves the drawing of Ctrl+S into that user's own pictures folder; apt-get remove takes
# every file of the package away and leaves the drawing. Root only: it installs into /usr; a
# malvora package installed before is removed first, and the package goes again however the test
# ends.
BUILD=$(cd "${1:?usage: $0 <program folder>}/.." && pwd)
source "$(dirname "$0")/lib.bash"
[ "$(id -u)" = 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
need cpack apt-get dpkg-deb dpkg-query setpriv flock
[ -f "$BUILD/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD"
ID=$(cat "$BUILD/desktop/app-id")
USER_ID=65534 # nobody
export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -y -q -o DPkg::Lock::Timeout=600)

take_package_lock
# Takes the package away, also one that dpkg left half installed; true once it is gone.
remove_package() {
    package_gone && return 0
    "${APT[@]}" purge malvora >>"$WORK/purge.log" 2>&1 \
        || dpkg --purge --force-remove-reinstreq malvora >>"$WORK/purge.log" 2>&1
    package_gone
}
# A package an earlier run left installed (one ended by a timeout's kill cannot remove its own)
# goes first, so that this run installs and tests the package just built; and this run's goes
# however the test ends.
if ! package_gone; then
    echo "note: removing the malvora package installed before (state $(package_state))"
    remove_package || fail "the malvora package installed before cannot be removed: $(cat "$WORK/purge.log")"
fi
CLEANUP+=(remove_package)

cpack -G DEB -B "$WORK/pkg" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$WORK/cpack.log")"
DEB=$(ls "$WORK"/pkg/malvora_*.deb)
[ -f "$DEB" ] || fail "cpack made no malvora_*.deb"
info=$(dpkg-deb -f "$DEB")
# The modules' libraries are in the Depends as the program's are: an installed program still
# prints and plays its sounds.
for field in "Section: education" "Package: malvora" "Maintainer: .* <.*@.*>" \
    "Depends: .*libqt6widgets6 .*" "Depends: .*libqt6printsupport6 .*" \
    "Depends: .*libqt6multimedia6 .*" "Depends: .*libsndfile1 .*" "Description: .+"; do
    echo "$info" | grep -qxE "$field" || fail "the package has no '$field': $info"
done
contents=$(dpkg-deb -c "$DEB" | awk '{print $6}')
echo "$contents" | grep -v -e '^\./usr/' -e '^\./etc/$' -e '^\./etc/malvora/$' \
    -e '^\./etc/malvora/malvora\.ini$' && fail "files outside /usr and the settings file"
dpkg-deb --ctrl-tarfile "$DEB" | tar -xO ./conffiles | grep -qx /etc/malvora/malvora.ini \
    || fail "the machine's settings file is no conffile"
echo "$contents" | grep -qx './usr/share/doc/malvora/copyright' || fail "no copyright file"
echo "$contents" | grep -qE '^\./usr/lib/(.*/)?malvora/malvoraprint\.so$' || fail "no print module: $contents"
echo "$contents" | grep -qE '^\./usr/lib/(.*/)?malvora/malvorasound\.so$' || fail "no sound module: $contents"
pass "cpack built $(basename "$DEB"): section education, Depends from the libraries, files under /usr"

if command -v lintian >/dev/null; then
    lintian --fail-on error "$DEB" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"
    grep '^E:' "$WORK/lintian.log" && fail "lintian found errors"
    pass "lintian finds no error$(grep -q '^W:' "$WORK/lintian.log" && echo "; warnings: $(grep '^W:' "$WORK/lintian.log")")"
else
    echo "SKIP: lintian is not installed"
fi

"${APT[@]}" install --no-install-recommends "$DEB" >"$WORK/apt-install.log" 2>&1 \
    || fail "apt-get install failed: $(tail -20 "$WORK/apt-install.log")"
[ "$(package_state)" = i ] || fail "the package is not installed"
mapfile -t owned < <(dpkg-query -L malvora)
[ -x /usr/bin/malvora ] || fail "no /usr/bin/malvora"
ENTRY=/usr/share/applications/$ID.desktop
[ "$(desktop_exec "$ENTRY")" = /usr/bin/malvora ] || fail "the menu entry's Exec: $(grep Exec "$ENTRY")"
pass "apt-get installed it; the menu entry starts /usr/bin/malvora"

# An ordinary user with a home of their own, on the test's display.
UHOME=$(mktemp -d "${TMPDIR:-/tmp}/malvora-user.XXXXXX")
CLEANUP+=("rm -rf '$UHOME'")
mkdir -p "$UHOME/run"
chmod 700 "$UHOME/run"
chown -R $USER_ID:$USER_ID "$UHOME"
start_display
AS_USER=(setpriv --reuid=$USER_ID --regid=$USER_ID --clear-groups
    env -i HOME="$UHOME" XDG_RUNTIME_DIR="$UHOME/run" PATH=/usr/bin:/bin)
# The user's session has a bus of the user's own, as on a desktop.
start_session_bus "$UHOME/run" "${AS_USER[@]}"
PICS="$UHOME/.local/share/malvora/pics"
"${AS_USER[@]}" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    CUPS_SERVER="$UHOME/no-cups.sock" \
    "$(desktop_exec "$ENTRY")" >"$WORK/installed.log" 2>&1 &
APP=$!
PIDS+=($APP)
WIN=$(wait_window "Malvora V") || fail "the installed program showed no drawing window: $(cat "$WORK/installed.log")"
# The palette's sound at its first showing loads the installed sound module.
eventually grep -qE '/usr/lib/(.*/)?malvora/malvorasound\.so$' "/proc/$APP/maps" \
    || fail "the first sound did not load the installed sound module: $(cat "$WORK/installed.log")"
[ ! -e "$UHOME/.local" ] || fail "the user's data folder was made before anything was saved"
save_with_ctrl_s "$WIN" Haus "$PICS/Haus.bmp" || fail "no drawing in $PICS: $(ls -laR "$UHOME")"
[ "$(stat -c %u "$PICS/Haus.bmp")" = $USER_ID ] || fail "the drawing is not the user's"
# The file panel (Ctrl+O) lists the folder made at the save.
import -window root "$WORK/saved.png"
xdotool windowactivate --sync "$WIN" 2>/dev/null
xdotool key ctrl+o
panel_shown() { import -window root "$WORK/installed.png" && images_differ "$WORK/saved.png" "$WORK/installed.png"; }
eventually panel_shown || fail "Ctrl+O showed no file panel"
# No printer: the print is reported, and it has loaded the installed print module.
grep -q malvoraprint "/proc/$APP/maps" && fail "the print module was loaded before the first print"
print_reported "$WIN" || fail "the print was not reported, or its report did not close"
grep -qE '/usr/lib/(.*/)?malvora/malvoraprint\.so$' "/proc/$APP/maps" \
    || fail "the print did not load the installed module: $(cat "$WORK/installed.log")"
end_program || fail "the installed program did not end"
[ -z "$(find /usr/share/malvora /usr/bin -newer "$ENTRY" -name '*.bmp' -o -newer "$ENTRY" -name pics)" ] \
    || fail "the program wrote into /usr"
pass "the user's /usr/bin/malvora saved Haus.bmp into $PICS and loaded its sound module at the first sound, its print module at the first print"

"${APT[@]}" remove malvora >"$WORK/apt-remove.log" 2>&1 || fail "apt-get remove failed: $(cat "$WORK/apt-remove.log")"
# Remove keeps the machine's settings file, a conffile, as Debian does; purge takes it.
case "$(package_state)" in "" | n | c) ;; *) fail "the package is still there: $(package_state)" ;; esac
left=()
for path in "${owned[@]}"; do
    case "$path" in /etc | /etc/malvora | /etc/malvora/malvora.ini) continue ;; esac
    # Folders that other packages share stay; the package's own go with its files.
    if [ -d "$path" ]; then
        case "$path" in /usr/share/malvora | /usr/share/doc/malvora | /usr/lib*/malvora) left+=("$path") ;; esac
    elif [ -e "$path" ]; then
        left+=("$path")
    fi
done
[ ${#left[@]} = 0 ] || fail "apt-get remove left: ${left[*]}"
[ "$(head -c 2 "$PICS/Haus.bmp")" = BM ] || fail "removing the package took the drawing"
pass "apt-get remove took all ${#owned[@]} paths of the package and left the drawing"
[ -f /etc/malvora/malvora.ini ] || fail "apt-get remove took the machine's settings file"
remove_package && [ ! -e /etc/malvora ] || fail "purge left /etc/malvora: $(ls -la /etc/malvora)"
pass "purge took the machine's settings file"
echo "6 passed, 0 failed"
