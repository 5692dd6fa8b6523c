# Helpers for the end-to-end tests: a private X server with a window manager, private settings
# and runtime folders, and clean-up of everything started. Source it; $1 of the script is dist/.

set -u
DIST=${1:?usage: $0 <program folder>}
WORK=$(mktemp -d)
PIDS=()
CLEANUP=()
# Every test runs its own copy of the program's folder, so that the protocol files and saved
# drawings it leaves there never reach the build or another test.
cp -r "$DIST" "$WORK/prog"
rm -f "$WORK/prog"/*.EPT "$WORK/prog"/*.ERR
DIST="$WORK/prog"

cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    sleep 0.2
    for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
    for command in "${CLEANUP[@]}"; do eval "$command"; done
    # KEEP=folder keeps the screenshots of a run for looking at.
    [ -n "${KEEP:-}" ] && cp "$WORK"/*.png "$KEEP"/ 2>/dev/null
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
    # never share one. Its screen is SCREEN (1280x1024x24 unless given).
    Xvfb -displayfd 3 -screen 0 "${SCREEN:-1280x1024x24}" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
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

# The drawing window's arrangement for a client area of $1 x $2, rounded as the program rounds:
# the margin LM (3 % of the width, a half to the even neighbour), the toolbar panel's top left
# corner PANEL_X, PANEL_Y (at m, height - 1.5 m - 289, a half rounded up), and the logo's place
# LOGO_LEFT, LOGO_BOTTOM (whole pixels round outwards). The logo keeps its size from pass to pass
# unless it is too wide for the window; LOGO_W, LOGO_H carry that size from one call to the next
# (585 x 67 before the first pass).
draw_layout() {
    read -r LM PANEL_X PANEL_Y LOGO_LEFT LOGO_BOTTOM LOGO_W LOGO_H < <(awk -v w="$1" -v h="$2" \
        -v lw="${LOGO_W:-585}" -v lh="${LOGO_H:-67}" 'BEGIN {
        x = w * 0.03; f = int(x); d = x - f
        m = d > 0.5 ? f + 1 : d < 0.5 ? f : f % 2 == 0 ? f : f + 1
        top = h - 1.5 * m - 289
        if (w * 0.35 > w - 2 * m - lw) { lw = w * 0.6; lh = w * 0.069; left = w - m - lw }
        else left = w - 2 * m - lw
        bottom = m + lh
        printf "%d %d %d %d %d %.6f %.6f\n", m, m, int(top + 0.5), int(left),
            (bottom == int(bottom) ? bottom : int(bottom) + 1), lw, lh
    }')
}

# The screen point of the middle of toolbar button $2 (0 to 9) of the drawing window $1 at its
# present size, in BX, BY: its buttons lie in two columns at x 32 and 88 of the panel, rows 40
# apart from y 24, each 48 x 33.
toolbar_button() {
    window_geometry "$1" || return 1
    draw_layout "$WIDTH" "$HEIGHT"
    BX=$(( X + PANEL_X + ($2 % 2 == 0 ? 32 : 88) + 24 ))
    BY=$(( Y + PANEL_Y + 24 + 40 * ($2 / 2) + 16 ))
}
click_toolbar() { toolbar_button "$1" "$2" && xdotool mousemove $BX $BY click 1; }

# Writes the settings file with the given Key=value lines (CR LF line ends, as the program does).
write_settings() {
    mkdir -p "$(dirname "$INI")"
    { printf '[Optionen]\r\n'; for kv in "$@"; do printf '%s\r\n' "$kv"; done; } >"$INI"
}
# The value of one key in the settings file, without the CR.
setting() { tr -d '\r' <"$INI" | sed -n "s/^$1=//p"; }

# A sound server of our own: PulseAudio with a null sink in $XDG_RUNTIME_DIR, which the program
# plays into. Call after start_display; returns non-zero where it cannot start.
start_soundserver() {
    command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null \
        || return 1
    unset PULSE_SERVER
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
        --load="module-native-protocol-unix auth-anonymous=1" \
        --load="module-null-sink sink_name=nullsink norewinds=1" --load=module-always-sink \
        --log-target="file:$WORK/pa.log" >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do
        pactl list short sinks 2>/dev/null | grep -q nullsink && return 0
        sleep 0.1
    done
    return 1
}
# Records what the sink plays into $WORK/$1.raw until stop_recording.
start_recording() {
    parec -d nullsink.monitor --format=s16le --rate=22050 --channels=1 --raw >"$WORK/$1.raw" &
    REC=$!
    PIDS+=($REC)
    sleep 0.3
}
stop_recording() { sleep 0.6; kill "$REC"; wait "$REC" 2>/dev/null; }
# The loudest sample of recording $1 (0 … 32768).
loudest() {
    od -An -v -td2 -w2 "$WORK/$1.raw" | awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}'
}

# A print server of our own (cupsd, root only) with a virtual PDF printer (cups-pdf) as the
# default; its pages land in $PRINTED. The program reaches it through CUPS_SERVER. Returns
# non-zero where it cannot start.
start_printserver() {
    local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd p=$WORK/cups
    [ "$(id -u)" = 0 ] && [ -x /usr/sbin/cupsd ] && [ -e /usr/lib/cups/backend/cups-pdf ] \
        && [ -e "$ppd" ] && command -v lpadmin >/dev/null || return 1
    mkdir -p "$p"/{conf,spool/tmp,cache,state,log,out,pdfspool}
    chmod 755 "$WORK"; chmod 1777 "$p/out" "$p/pdfspool" "$p/spool/tmp"
    PRINTED=$p/out
    QUEUE=malvora-e2e-$$
    QUEUE_CONF=/etc/cups/cups-pdf-$QUEUE.conf
    printf 'ServerRoot %s/conf\nRequestRoot %s/spool\nTempDir %s/spool/tmp\nCacheDir %s/cache\nStateDir %s/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog %s/log/access_log\nErrorLog %s/log/error_log\nPageLog %s/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n' \
        "$p" "$p" "$p" "$p" "$p" "$p" "$p" "$p" >"$p/conf/cups-files.conf"
    printf 'Listen %s/cups.sock\nBrowsing Off\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n' \
        "$p" >"$p/conf/cupsd.conf"
    printf 'Out %s/out\nAnonDirName %s/out\nSpool %s/pdfspool\nLog %s/log\nLabel 1\n' \
        "$p" "$p" "$p" "$p" >"$QUEUE_CONF" || return 1
    export CUPS_SERVER=$p/cups.sock
    /usr/sbin/cupsd -f -c "$p/conf/cupsd.conf" -s "$p/conf/cups-files.conf" &
    PIDS+=($!)
    CLEANUP+=("rm -f $QUEUE_CONF")
    for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
    lpstat -r >/dev/null 2>&1 || return 1
    lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P "$ppd" >/dev/null 2>&1 \
        && lpadmin -d "$QUEUE" >/dev/null 2>&1
}

# The lesson window has no title of its own: the program's only window of its size, $1 x $2
# (440 x 420 with the large preview when not given); prints its id.
lesson_window() {
    local id w=${1:-440} h=${2:-420}
    for _ in $(seq 50); do
        for id in $(xdotool search --onlyvisible --class '^malvora$' 2>/dev/null); do
            window_geometry "$id"
            [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# True when the two pictures differ in any pixel.
images_differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# Checks a stroke drawn across through row $3 at column $2 of screenshot $1: colour $4 ("r,g,b")
# and exactly $5 pixels wide below its middle, as a pen of that width draws it.
stroke_is() {
    local shot=$1 x=$2 y=$3 colour=$4 width=$5
    [ "$(pixel "$shot" "$x" "$y")" = "$colour" ] \
        || fail "the stroke is $(pixel "$shot" "$x" "$y"), not $colour"
    [ "$(pixel "$shot" "$x" $((y + width / 2 - 1)))" = "$colour" ] \
        || fail "the stroke is thinner than $width"
    [ "$(pixel "$shot" "$x" $((y + width / 2 + 2)))" = "255,255,255" ] \
        || fail "the stroke is wider than $width"
}

# Starts a second copy beside the running one: it must end at once (within 3 s) with code 0.
# ELAPSED is the time it took, in milliseconds.
second_copy_ends() {
    local start code
    start=$(date +%s%N)
    timeout 10 "$DIST/malvora" >"$WORK/second.log" 2>&1
    code=$?
    ELAPSED=$(( ($(date +%s%N) - start) / 1000000 ))
    [ $code -eq 0 ] || fail "the second copy ended with code $code"
    [ $ELAPSED -lt 3000 ] || fail "the second copy took $ELAPSED ms to end"
}

# The command of desktop entry $1's Exec line, without the quotes around it.
desktop_exec() { sed -n 's/^Exec=//p' "$1" | sed 's/^"\(.*\)"$/\1/'; }

# Waits up to $2 tenths of a second for file $1 to exist and hold something.
wait_file() {
    for _ in $(seq "$2"); do [ -s "$1" ] && return 0; sleep 0.1; done
    return 1
}

# Saves the drawing of drawing window $1 with Ctrl+S under the name $2 (the name box's title is
# German, the first language); true once file $3 is a bitmap.
save_with_ctrl_s() {
    local win=$1 name=$2 file=$3 box=""
    # A key pressed before the window has the keyboard is lost: pressed again until the box shows.
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync "$win" 2>/dev/null
        xdotool key ctrl+s
        for _ in $(seq 20); do
            box=$(xdotool search --onlyvisible --name '^Bild speichern$' 2>/dev/null | head -1)
            [ -n "$box" ] && break 2
            sleep 0.1
        done
    done
    [ -n "$box" ] || { echo "Ctrl+S showed no name box"; return 1; }
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool type --delay 30 "$name"
    xdotool key Return
    wait_file "$file" 100 && [ "$(head -c 2 "$file")" = BM ] \
        || { echo "no bitmap $file"; return 1; }
}
