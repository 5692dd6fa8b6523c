#!/usr/bin/env bash
# Installing for one user into a fresh home folder: every file where a desktop looks for it, the
# desktop entry and the metadata valid, the installed program started from its menu entry saves a
# drawing into its pictures folder; uninstalling removes exactly what was installed and keeps the
# drawings and the settings.
BUILD=$(cd "${1:?usage: $0 <program folder>}/.." && pwd)
source "$(dirname "$0")/lib.bash"
SCRIPT="$MALVORA_SOURCE_DIR/scripts/desktop.sh"
[ -f "$BUILD/desktop/app-id" ] || fail "no desktop files in $BUILD/desktop"
ID=$(cat "$BUILD/desktop/app-id")

export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
bash "$SCRIPT" install "$BUILD" >"$WORK/install.log" 2>&1 || fail "install failed: $(cat "$WORK/install.log")"
DATA="$HOME/.local/share"
PROG="$DATA/malvora"
expected="./.local/bin/malvora
./.local/share/applications/$ID.desktop
./.local/share/icons/hicolor/128x128/apps/$ID.png
./.local/share/icons/hicolor/16x16/apps/$ID.png
./.local/share/icons/hicolor/24x24/apps/$ID.png
./.local/share/icons/hicolor/256x256/apps/$ID.png
./.local/share/icons/hicolor/32x32/apps/$ID.png
./.local/share/icons/hicolor/48x48/apps/$ID.png
./.local/share/icons/hicolor/64x64/apps/$ID.png
./.local/share/malvora/.installed
./.local/share/malvora/Malvora.html
./.local/share/malvora/deutsch.lng
./.local/share/malvora/english.lng
./.local/share/malvora/french.lng
./.local/share/malvora/italian.lng
./.local/share/malvora/malvora
./.local/share/malvora/malvoraprint.so
./.local/share/malvora/malvorasound.so
./.local/share/malvora/spanish.lng
./.local/share/malvora/swedish.lng
./.local/share/metainfo/$ID.metainfo.xml"
actual=$(cd "$HOME" && find . ! -type d | LC_ALL=C sort)
[ "$actual" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "installed files differ: $actual"
[ -d "$PROG/pics" ] && [ -w "$PROG/pics" ] || fail "no writable pictures folder"
[ "$(stat -c %a "$PROG/pics")" = 700 ] || fail "the pictures folder is $(stat -c %a "$PROG/pics"), not 700"
[ -x "$PROG/malvora" ] || fail "the program is not executable"
[ "$(readlink "$HOME/.local/bin/malvora")" = "$PROG/malvora" ] || fail "the launcher does not lead to the program"
for f in "$PROG"/*.lng "$PROG/Malvora.html"; do
    cmp -s "$f" "$DIST/$(basename "$f")" || fail "$(basename "$f") differs from the build's"
done
for size in 16 24 32 48 64 128 256; do
    icon="$DATA/icons/hicolor/${size}x$size/apps/$ID.png"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "icon $icon is not a ${size}px PNG"
done
[ "$(desktop_exec "$DATA/applications/$ID.desktop")" = "$PROG/malvora" ] || fail "Exec does not name the program: $(grep Exec "$DATA/applications/$ID.desktop")"
grep -qx "Icon=$ID" "$DATA/applications/$ID.desktop" || fail "the entry does not name its icon"
pass "install put the program's folder, the entry, seven icons, the metadata and the launcher in place"

if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$DATA/applications/$ID.desktop") || fail "the desktop entry is invalid: $out"
    echo "$out" | grep -E "error|warning" && fail "the desktop entry has warnings: $out"
    pass "desktop-file-validate finds no error or warning"
else
    echo "SKIP: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$DATA/metainfo/$ID.metainfo.xml" 2>&1) || fail "the metadata is invalid: $out"
    pass "appstreamcli validates the metadata"
else
    echo "SKIP: appstreamcli is not installed"
fi

# The menu starts the program as its entry says; it saves into its own pictures folder, which
# it closes to others where an earlier install left it open.
chmod 755 "$PROG/pics"
start_display
exec_line=$(desktop_exec "$DATA/applications/$ID.desktop")
"$exec_line" >"$WORK/installed.log" 2>&1 &
APP=$!
PIDS+=($APP)
WIN=$(wait_window "Malvora V") || fail "the installed program showed no drawing window"
# The palette's sound at its first showing loads the sound module beside the program.
eventually grep -qF "$PROG/malvorasound.so" "/proc/$APP/maps" \
    || fail "the first sound did not load $PROG/malvorasound.so: $(cat "$WORK/installed.log")"
save_with_ctrl_s "$WIN" Haus "$PROG/pics/Haus.bmp" || fail "no drawing in $PROG/pics: $(ls -la "$PROG/pics")"
# The canvas of the window as it opens: 585 x 439 pixels.
[ "$(identify -format '%wx%h' "$PROG/pics/Haus.bmp" 2>/dev/null)" = "585x439" ] \
    || fail "the drawing in the installed pictures folder is not the canvas"
[ "$(stat -c %a "$PROG/pics") $(stat -c %a "$PROG/pics/Haus.bmp")" = "700 600" ] \
    || fail "others may read the drawings: pics $(stat -c %a "$PROG/pics"), Haus.bmp $(stat -c %a "$PROG/pics/Haus.bmp")"
import -window root "$WORK/installed.png"
end_program || fail "the installed program did not end"
[ -f "$INI" ] || fail "the installed program wrote no settings"
cp "$INI" "$WORK/settings.before"
pass "the installed program started from its entry and saved Haus.bmp into $PROG/pics"

# Installing again keeps the drawings, and closes a pictures folder an earlier install left open.
chmod 755 "$PROG/pics"
bash "$SCRIPT" install "$BUILD" >"$WORK/install2.log" 2>&1 || fail "installing again failed"
[ -s "$PROG/pics/Haus.bmp" ] || fail "installing again lost the drawing"
[ "$(stat -c %a "$PROG/pics")" = 700 ] || fail "installing again left the pictures folder $(stat -c %a "$PROG/pics")"

bash "$SCRIPT" uninstall >"$WORK/uninstall.log" 2>&1 || fail "uninstall failed: $(cat "$WORK/uninstall.log")"
# What install, the program and uninstall write is in ~/.local; what the running program's
# libraries made elsewhere in the home (caches in ~/.cache) is none of install's business.
left=$(cd "$HOME" && find ./.local | LC_ALL=C sort)
[ "$left" = "./.local
./.local/share
./.local/share/malvora
./.local/share/malvora/pics
./.local/share/malvora/pics/Haus.bmp" ] || fail "uninstall left more or less than the drawings: $left"
cmp -s "$INI" "$WORK/settings.before" || fail "uninstall touched the settings"
grep -q "$PROG/pics" "$WORK/uninstall.log" || fail "uninstall did not say where the drawings stay"
pass "uninstall removed exactly what install put there; the drawing and the settings stay"

# Another user's setup: a data folder of its own with a blank in its name, and a launcher of
# another program that must stay as it is.
export XDG_DATA_HOME="$WORK/my data"
mkdir -p "$HOME/.local/bin" "$XDG_DATA_HOME/applications"
echo "#!/bin/sh" >"$HOME/.local/bin/malvora"
touch "$XDG_DATA_HOME/applications/other.desktop"
bash "$SCRIPT" install "$BUILD" >"$WORK/install3.log" 2>&1 || fail "install into '$XDG_DATA_HOME' failed"
[ -x "$XDG_DATA_HOME/malvora/malvora" ] || fail "XDG_DATA_HOME was not honoured"
grep -qx "Exec=\"$XDG_DATA_HOME/malvora/malvora\"" "$XDG_DATA_HOME/applications/$ID.desktop" || fail "Exec is not quoted"
[ "$(cat "$HOME/.local/bin/malvora")" = "#!/bin/sh" ] || fail "another program's launcher was replaced"
bash "$SCRIPT" uninstall >/dev/null 2>&1 || fail "uninstall failed"
[ "$(cat "$HOME/.local/bin/malvora")" = "#!/bin/sh" ] || fail "another program's launcher was removed"
left=$(cd "$XDG_DATA_HOME" && find . -mindepth 1 | LC_ALL=C sort)
[ "$left" = "./applications
./applications/other.desktop
./malvora
./malvora/pics" ] || fail "uninstall from '$XDG_DATA_HOME' left: $left"
pass "a data folder with a blank is used and quoted; another program's launcher and entries stay"

# A data folder whose name a desktop entry cannot hold is refused before anything is put there.
export XDG_DATA_HOME="$WORK/it's \$HOME"
mkdir -p "$XDG_DATA_HOME"
bash "$SCRIPT" install "$BUILD" >"$WORK/install4.log" 2>&1 && fail "install into '$XDG_DATA_HOME' went on"
grep -q "Cannot install into" "$WORK/install4.log" || fail "the refusal says nothing: $(cat "$WORK/install4.log")"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "the refused install left: $(ls -A "$XDG_DATA_HOME")"
pass "a data folder with a \$ in its name is refused and nothing is put there"
echo "6 passed, 0 failed"
