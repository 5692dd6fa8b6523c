#!/usr/bin/env bash
# A Wayland desktop (weston, headless, started here). With its X server (XWayland) the program
# runs through X, so that its windows keep their places; a platform the user chose is kept; with
# Wayland alone it runs natively, opens its windows, and leaves the stored places as they were.
TESTS="$(cd "$(dirname "$1")" && pwd)/tests" # the unit tests, beside the program's folder
source "$(dirname "$0")/lib.bash"
need weston Xwayland xdotool xwininfo
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
start_session_bus
INI="$XDG_CONFIG_HOME/Malvora V/Malvora V.ini"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
SOCKET=malvora-$$
weston --backend=headless-backend.so --width=1280 --height=1024 --socket=$SOCKET --xwayland \
    --idle-time=0 >"$WORK/weston.log" 2>&1 &
PIDS+=($!)
XDISPLAY=""
for _ in $(seq $((WAIT * 10))); do
    XDISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log")
    [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && [ -n "$XDISPLAY" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && [ -n "$XDISPLAY" ] \
    || fail "weston did not start with XWayland: $(tail -3 "$WORK/weston.log")"
export WAYLAND_DISPLAY=$SOCKET XDG_SESSION_TYPE=wayland
# 6000 and 4500 twips: the lesson window at (400, 300).
write_settings Sound=0 CShow=-1 PLeft=6000 PTop=4500 CLeft=1500 CTop=12000

# Starts the program with the environment given; its Wayland requests in $WORK/$1.log.
run() {
    local name=$1; shift
    env "$@" WAYLAND_DEBUG=client "$DIST/malvora" >"$WORK/$name.log" 2>&1 &
    APP=$!
    PIDS+=($APP)
}
# Waits until the program's own Wayland log shows $2 windows (toplevels); true when it did.
toplevels() {
    for _ in $(seq $((WAIT * 10))); do # ends early if the program has ended
        [ "$(grep -c 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$WORK/$1.log")" -ge "$2" ] \
            && grep -q 'set_title("Palette")' "$WORK/$1.log" && return 0
        kill -0 "$APP" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
stop() { kill "$APP"; wait_exit "$APP" 50 || fail "the program did not end"; }

# --- A Wayland session with XWayland: the program runs through X. --------------------------
run xwayland DISPLAY="$XDISPLAY"
DISPLAY=$XDISPLAY
export DISPLAY
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear on XWayland"
lesson_window 440 420 >/dev/null || fail "the lesson window did not appear on XWayland"
wait_window Palette >/dev/null || fail "the palette did not appear on XWayland"
# (Where the windows go is then the X window manager's: weston's own places every new window
# itself, the desktops' window managers take the place the program asks for.)
grep -q 'get_xdg_surface' "$WORK/xwayland.log" && fail "the program spoke Wayland itself"
stop
pass "with XWayland the program ran through X"

# --- The user's own choice of platform is kept: natively on Wayland although X is there. ----
run chosen DISPLAY="$XDISPLAY" QT_QPA_PLATFORM=wayland
toplevels chosen 3 || fail "with QT_QPA_PLATFORM=wayland no native windows: $(grep -v '^\[' "$WORK/chosen.log" | tail -3)"
[ -z "$(xdotool search --class '^malvora$' 2>/dev/null)" ] || fail "the program opened X windows although Wayland was chosen"
stop
pass "a platform the user chose (QT_QPA_PLATFORM=wayland) was kept"

# --- Wayland alone: native windows, drawn, and the stored places left alone. ----------------
unset DISPLAY
places() { for key in PLeft PTop CLeft CTop; do echo "$key=$(setting $key)"; done; }
before=$(places)
run native
toplevels native 3 || fail "natively no windows: $(grep -v '^\[' "$WORK/native.log" | tail -3)"
for title in "Malvora V" Palette; do
    grep -q "set_title(\"$title\")" "$WORK/native.log" || fail "no window \"$title\" natively"
done
# Each window attaches what it painted.
attached() { [ "$(grep -c 'wl_surface@[0-9]*\.attach' "$WORK/native.log")" -ge 3 ]; }
eventually attached
attached || fail "the windows drew nothing"
stop
[ "$(places)" = "$before" ] || fail "the stored places changed: $(places)"
# The palette and the lesson window end as at the end of a run: the places stored stay.
[ -x "$TESTS/tst_frmcolor" ] || { echo "SKIP: $TESTS/tst_frmcolor is not built"; exit 77; }
# Under the address sanitizer, full stacks let its leak check recognise what Qt's Wayland
# platform keeps to the end (tests/lsan.supp).
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
XDG_CONFIG_HOME="$WORK/unit" QT_QPA_PLATFORM=wayland timeout 60 \
    "$TESTS/tst_frmcolor" unloadingWritesThePlaceInTwips >"$WORK/unit.log" 2>&1 \
    || fail "natively, unloading the windows wrote places it could not know: $(grep -A2 FAIL "$WORK/unit.log")"
pass "with Wayland alone the program ran natively, drew its windows and kept the stored places"
echo "3 passed, 0 failed"
