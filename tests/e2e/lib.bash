# Helpers for the end-to-end tests: a private X server with a window manager, private settings
# and runtime folders, and clean-up of everything started. Source it; $1 of the script is dist/.

set -u
DIST=${1:?usage: $0 <program folder>}
WORK=$(mktemp -d)
PIDS=()
# Every test runs its own copy of the program's folder, so that the protocol files and saved
# drawings it leaves there never reach the build or another test.
cp -r "$DIST" "$WORK/prog"
rm -f "$WORK/prog"/*.EPT "$WORK/prog"/*.ERR
DIST="$WORK/prog"

cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    sleep 0.2
    for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "PASS: $*"; }

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

start_display() {
    need Xvfb openbox xdotool wmctrl xwininfo import convert
    local n=""
    # Xvfb picks a free display itself and writes its number, so that tests running side by side
    # never share one.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        n=$(head -1 "$WORK/display" 2>/dev/null)
        [ -n "$n" ] && break
        sleep 0.05
    done
    [ -n "$n" ] || fail "the X server did not start"
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$WORK/openbox.log" 2>&1 &
    PIDS+=($!)
    sleep 0.5
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    INI="$XDG_CONFIG_HOME/Malvora V/Malvora V.ini"
}

# Starts the program in the background, its output in $WORK/$1.log; APP is its process id.
start_program() {
    "$DIST/malvora" >"$WORK/$1.log" 2>&1 &
    APP=$!
    PIDS+=($APP)
}

# Waits until a window with exactly this title is mapped; prints its id.
wait_window() {
    local title=$1 id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Sets X, Y (the client area's position on the screen), WIDTH and HEIGHT of window $1.
window_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    X=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(echo "$info" | awk '/^ *Width:/ {print $2}')
    HEIGHT=$(echo "$info" | awk '/^ *Height:/ {print $2}')
}

# Waits up to $2 tenths of a second for process $1 to end.
wait_exit() {
    local pid=$1 tenths=$2
    for _ in $(seq "$tenths"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# Ends the program as a user does: the drawing window's close control, then Yes (the default) to
# the question; true once the process is gone.
end_program() {
    wmctrl -c "Malvora V"
    wait_window "Malvora" >/dev/null || return 1
    sleep 0.2
    xdotool key Return
    wait_exit "$APP" 100
}

# The screen point of the middle of toolbar button $2 (0 to 9) of the drawing window $1 at its
# present size, in BX, BY: the panel lies at (m, height - 1.5 m - 289) with m = 3 % of the width,
# its buttons in two columns at x 32 and 88, rows 40 apart from y 24, each 48 x 33.
toolbar_button() {
    window_geometry "$1" || return 1
    local m=$(( (WIDTH * 3 + 50) / 100 ))
    BX=$(( X + m + ($2 % 2 == 0 ? 32 : 88) + 24 ))
    BY=$(( Y + HEIGHT - (3 * m + 1) / 2 - 289 + 24 + 40 * ($2 / 2) + 16 ))
}
click_toolbar() { toolbar_button "$1" "$2" && xdotool mousemove $BX $BY click 1; }

# Writes the settings file with the given Key=value lines (CR LF line ends, as the program does).
write_settings() {
    mkdir -p "$(dirname "$INI")"
    { printf '[Optionen]\r\n'; for kv in "$@"; do printf '%s\r\n' "$kv"; done; } >"$INI"
}
# The value of one key in the settings file, without the CR.
setting() { tr -d '\r' <"$INI" | sed -n "s/^$1=//p"; }
