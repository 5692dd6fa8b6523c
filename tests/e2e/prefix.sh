#!/usr/bin/env bash
# An install into a prefix, as for all users of a machine (cmake --install --prefix): every file
# in its place, the program in bin/ finds its texts in share/malvora, saves the drawing of Ctrl+S
# into the user's own pictures folder, made at that first save, loads its sound module from
# lib/<triplet>/malvora at the first sound and plays it, its print module from there at the first
# print, and writes nothing into the prefix, even run by root, who could.
BUILD=$(cd "${1:?usage: $0 <program folder>}/.." && pwd)
source "$(dirname "$0")/lib.bash"
[ -f "$BUILD/desktop/app-id" ] || fail "no desktop files in $BUILD/desktop"
ID=$(cat "$BUILD/desktop/app-id")
PREFIX="$WORK/a prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$WORK/install.log")"
listing() { (cd "$PREFIX" && find . -printf '%y %m %p\n' | LC_ALL=C sort -k3); }
files=$(listing | awk '$1 != "d" {print $2, $3}')
# The modules lie in lib/malvora, or in the platform's multiarch folder lib/<triplet>/malvora.
MODULE=$(cd "$PREFIX" && find . -name malvoraprint.so)
[[ "$MODULE" =~ ^\./lib(/[^/]+)?/malvora/malvoraprint\.so$ ]] || fail "the print module is at '$MODULE'"
SOUND_MODULE=$(dirname "$MODULE")/malvorasound.so
expected="755 ./bin/malvora
644 ./etc/malvora/malvora.ini
644 $MODULE
644 $SOUND_MODULE
644 ./share/applications/$ID.desktop
644 ./share/doc/malvora/changelog.Debian.gz
644 ./share/doc/malvora/copyright"
for size in 128 16 24 256 32 48 64; do
    expected+=$'\n'"644 ./share/icons/hicolor/${size}x$size/apps/$ID.png"
done
expected+="
644 ./share/malvora/Malvora.html
644 ./share/malvora/deutsch.lng
644 ./share/malvora/english.lng
644 ./share/malvora/french.lng
644 ./share/malvora/italian.lng
644 ./share/malvora/spanish.lng
644 ./share/malvora/swedish.lng
644 ./share/man/man1/malvora.1.gz
644 ./share/metainfo/$ID.metainfo.xml"
[ "$files" = "$expected" ] || fail "installed files differ: $files"
[ -z "$(listing | awk '$1 == "d" && $2 != 755')" ] || fail "folders not 755: $(listing | awk '$1 == "d"')"
[ "$(desktop_exec "$PREFIX/share/applications/$ID.desktop")" = "$PREFIX/bin/malvora" ] \
    || fail "Exec does not name the installed program: $(grep Exec "$PREFIX/share/applications/$ID.desktop")"
grep -qx "Exec=\"$PREFIX/bin/malvora\"" "$PREFIX/share/applications/$ID.desktop" \
    || fail "a path with a blank is not quoted"
gzip -t "$PREFIX/share/man/man1/malvora.1.gz" || fail "the manual page is no gzip file"
pass "cmake --install put the program, its files, the entry, the icons, the metadata and the documents under the prefix"

export HOME="$WORK/home"
# No print server: the print below is the no-printer case, whatever this machine has.
export CUPS_SERVER=$WORK/no-cups.sock
unset XDG_DATA_HOME
mkdir -p "$HOME"
PICS="$HOME/.local/share/malvora/pics"
before=$(listing)
start_display
SOUND=1
start_soundserver || { SOUND=0; echo "note: no sound server here; the sound is not listened for"; }
"$(desktop_exec "$PREFIX/share/applications/$ID.desktop")" >"$WORK/prefix.log" 2>&1 &
APP=$!
PIDS+=($APP)
WIN=$(wait_window "Malvora V") || fail "the installed program showed no drawing window"
[ ! -e "$HOME/.local" ] || fail "the user's data folder was made before anything was saved"
# The palette's sound at its first showing has loaded the installed sound module; a press on the
# canvas is heard.
eventually grep -qF "$PREFIX/${SOUND_MODULE#./}" "/proc/$APP/maps" \
    || fail "the first sound did not load $PREFIX/${SOUND_MODULE#./}: $(cat "$WORK/prefix.log")"
if [ $SOUND = 1 ]; then
    window_geometry "$WIN"
    start_recording press
    xdotool mousemove $((X + 300)) $((Y + 300)) click 1
    heard press || fail "the installed program's press on the canvas was silent"
fi
save_with_ctrl_s "$WIN" Haus "$PICS/Haus.bmp" || fail "no drawing in $PICS: $(ls -laR "$HOME")"
[ "$(identify -format '%wx%h' "$PICS/Haus.bmp")" = 585x439 ] || fail "the drawing is not the canvas"
for dir in "$HOME/.local" "$HOME/.local/share" "$HOME/.local/share/malvora" "$PICS"; do
    [ "$(stat -c %a "$dir")" = 700 ] || fail "$dir was made with mode $(stat -c %a "$dir"), not 700"
done
[ "$(stat -c %a "$PICS/Haus.bmp")" = 600 ] || fail "the drawing is $(stat -c %a "$PICS/Haus.bmp"), not 600"
# No printer: the print is reported, and it has loaded the installed module.
grep -q malvoraprint "/proc/$APP/maps" && fail "the print module was loaded before the first print"
print_reported "$WIN" || fail "the print was not reported, or its report did not close"
grep -qF "$PREFIX/${MODULE#./}" "/proc/$APP/maps" \
    || fail "the print did not load $PREFIX/${MODULE#./}: $(cat "$WORK/prefix.log")"
import -window root "$WORK/prefix.png"
end_program || fail "the installed program did not end"
[ "$(listing)" = "$before" ] || fail "the program wrote into its prefix: $(diff <(echo "$before") <(listing))"
pass "the program under the prefix saved Haus.bmp into $PICS (the German name box: its texts were found), loaded its sound module at the first sound$([ $SOUND = 1 ] && echo ", heard"), its print module at the first print and left the prefix alone"
echo "2 passed, 0 failed"
