# Helpers for the end-to-end tests: a private X server with a window manager and a session bus,
# private settings and runtime folders, and clean-up of everything started. Source it; $1 of the
# script is dist/.

set -u
DIST=${1:?usage: $0 <program folder>}
WORK=$(mktemp -d)
PIDS=()
CLEANUP=()
# The bus of the session this runs in, if any, is not the test's (start_session_bus).
unset DBUS_SESSION_BUS_ADDRESS
TEST_BUS=""

cleanup() {
    local status=$?
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    # Whatever has not ended 5 s after being asked to is killed.
    local end=$(($(date +%s) + 5))
    for pid in "${PIDS[@]}"; do
        while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt $end ]; do sleep 0.05; done
        kill -9 "$pid" 2>/dev/null
    done
    for command in "${CLEANUP[@]}"; do eval "$command"; done
    # KEEP=folder keeps the screenshots of a run for looking at.
    [ -n "${KEEP:-}" ] && cp "$WORK"/*.png "$KEEP"/ 2>/dev/null
    # KEEP_FAILED=folder keeps them only of a test that failed, in a folder named after it.
    if [ -n "${KEEP_FAILED:-}" ] && [ "$status" != 0 ] && [ "$status" != 77 ]; then
        local shots="$KEEP_FAILED/$(basename "$0" .sh)-$$"
        mkdir -p "$shots" && cp "$WORK"/*.png "$WORK"/*.log "$shots"/ 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "PASS: $*"; }

# Every test runs its own copy of the program's folder as the build made it: an empty pictures
# folder and no protocol files, whatever `make run` has saved or reported in the build's folder,
# and what a test leaves in its copy never reaches the build or another test.
mkdir -p "$WORK/prog/pics"
find "$DIST" -mindepth 1 -maxdepth 1 ! -name pics ! -iname '*.EPT' ! -iname '*.ERR' \
    -exec cp -r -t "$WORK/prog" {} + || fail "cannot copy $DIST"
DIST="$WORK/prog"

# How long a wait for something the program, the X server or a server of ours must do may take,
# in seconds: far longer than it takes on a machine busy with other work, so that only what does
# not happen at all ends a wait.
WAIT=${MALVORA_E2E_WAIT:-30}

# Runs the command again and again until it succeeds, for at most WAIT seconds; false when it
# never did. The command runs in this shell, so that what it sets (X, Y ...) stays set.
eventually() {
    local end=$(($(date +%s) + WAIT))
    until "$@"; do
        [ "$(date +%s)" -lt $end ] || return 1
        sleep 0.05
    done
}
# The command's opposite, for eventually: `eventually not file_exists x`.
not() { ! "$@"; }

# xdotool only flushes its requests as it ends, and the X server may take the next xdotool's
# pointer motion before this one's button release when it is busy: the program then sees the
# button still held and draws (or drags) on to where the pointer went next. So every xdotool
# command that releases a button ends with a pointer query, whose answer comes only once the
# server has taken the whole command. A drag in a test is thus over before the test goes on.
xdotool() {
    case " $* " in
        *" mouseup "* | *" click "*) command xdotool "$@" getmouselocation >/dev/null ;;
        *) command xdotool "$@" ;;
    esac
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# A session bus of the test's own in folder $1 ($WORK when not given), as every desktop session
# has one; the command after the folder runs it (setpriv ..., to give another user one). Without
# it, Qt's first call on the session bus starts one through dbus-x11's autolaunch where that is
# installed: a daemon nobody ends and a ~/.dbus folder that is not the program's. Exports its
# address in DBUS_SESSION_BUS_ADDRESS; the bus ends with the test.
start_session_bus() {
    local folder=${1:-$WORK}
    shift $(($# > 0 ? 1 : 0))
    need dbus-daemon
    "$@" dbus-daemon --session --nofork --nopidfile --address="unix:path=$folder/bus" \
        --print-address=3 3>"$folder/bus.address" 2>"$folder/bus.log" &
    local bus=$!
    PIDS+=($bus)
    # The daemon writes its address once it takes clients.
    bus_up() {
        [ -s "$folder/bus.address" ] && return 0
        kill -0 $bus 2>/dev/null || fail "the session bus did not start: $(cat "$folder/bus.log")"
        return 1
    }
    eventually bus_up || fail "the session bus did not start: $(cat "$folder/bus.log")"
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$folder/bus.address")
    [ $# -gt 0 ] || TEST_BUS=$DBUS_SESSION_BUS_ADDRESS
}

# Starts an X server with a window manager, and the test's session bus unless it has one; XSERVER
# is the X server's process id.
start_display() {
    need Xvfb openbox xdotool wmctrl xwininfo import convert
    [ -n "$TEST_BUS" ] || start_session_bus
    local n=""
    # Xvfb picks a free display itself and writes its number, so that tests running side by side
    # never share one. Its screen is SCREEN (1280x1024x24 unless given).
    Xvfb -displayfd 3 -screen 0 "${SCREEN:-1280x1024x24}" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    local xvfb=$! wm
    XSERVER=$xvfb
    PIDS+=($xvfb)
    display_written() { n=$(head -1 "$WORK/display" 2>/dev/null); [ -n "$n" ]; }
    eventually display_written || fail "the X server did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$n"
    eventually xdotool getmouselocation >/dev/null 2>&1 || fail "the X server takes no clients"
    start_wm() { openbox >>"$WORK/openbox.log" 2>&1 & wm=$!; PIDS+=($wm); }
    start_wm
    # The window manager is there once it has announced itself on the root window. (It is not
    # ours: one that could not connect to the X server is started again.)
    wm_up() {
        wmctrl -m >/dev/null 2>&1 && return 0
        kill -0 $xvfb 2>/dev/null || fail "the X server ended: $(cat "$WORK/xvfb.log")"
        kill -0 $wm 2>/dev/null || start_wm
        return 1
    }
    eventually wm_up || fail "the window manager did not start: $(cat "$WORK/openbox.log" "$WORK/xvfb.log")"
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    INI="$XDG_CONFIG_HOME/Malvora V/Malvora V.ini"
    # The recovery copy of the drawing, which a killed program leaves for the next start.
    export XDG_STATE_HOME="$WORK/state"
    RECOVERY="$XDG_STATE_HOME/malvora/drawing.png"
}

# Starts the program in the background, its output in $WORK/$1.log; APP is its process id.
start_program() {
    "$DIST/malvora" >"$WORK/$1.log" 2>&1 &
    APP=$!
    PIDS+=($APP)
}

# Waits until a window with exactly this title is mapped; prints its id.
wait_window() {
    local title=$1
    found() { id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1); [ -n "$id" ]; }
    local id
    eventually found && echo "$id"
}

# Sets X, Y (the client area's position on the screen), WIDTH and HEIGHT of window $1.
# The window $1 spans the screen's width from its left edge. The window manager moves and resizes
# a window it maximises one after the other: a geometry read in between has the new width at the
# old place.
spans_screen() {
    window_geometry "$1" || return 1
    [ "$X" = 0 ] && [ "$WIDTH" = "$(xwininfo -root | awk '/^ *Width:/ {print $2}')" ]
}

window_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    X=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(echo "$info" | awk '/^ *Width:/ {print $2}')
    HEIGHT=$(echo "$info" | awk '/^ *Height:/ {print $2}')
}

# True when window $1 is at the place $2, $3 on the screen (its client area).
window_at() { window_geometry "$1" && [ "$X,$Y" = "$2,$3" ]; }
# True when window $1 is $2 x $3 pixels.
window_sized() { window_geometry "$1" && [ "$WIDTH,$HEIGHT" = "$2,$3" ]; }
# True when window $1 has the keyboard focus, so that keys typed now reach it.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# True when a visible window has exactly the title $1.
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Waits for process $1 to end (at most WAIT seconds); the second argument of older callers, a
# time in tenths of a second, is no longer used: what must end at once is a hang when it does not.
wait_exit() {
    eventually not kill -0 "$1" 2>/dev/null
}

# Takes a screenshot into $WORK/$1.png, again and again until the command after the name
# succeeds (it may look at that screenshot), for at most WAIT seconds; false when it never did.
shot_until() {
    local name=$1
    shift
    shoot_and() { import -window root "$WORK/$name.png" 2>/dev/null && "$@"; }
    eventually shoot_and "$@"
}
# True when each point $3 $4, $5 $6 ... of screenshot $1 has the colour $2 ("r,g,b").
# Where one is not, BAD says so ("(x, y) is r,g,b").
pixels_are() {
    local shot=$1 colour=$2 seen
    shift 2
    while [ $# -ge 2 ]; do
        seen=$(pixel "$shot" "$1" "$2")
        [ "$seen" = "$colour" ] || { BAD="($1, $2) is $seen"; return 1; }
        shift 2
    done
}

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# Ends the program as a user does: the drawing window's close control, then Yes (the default) to
# the question; true once the process is gone.
end_program() {
    wmctrl -c "Malvora V"
    answer_question Return
}
# Answers the program's question (the window "Malvora") with key $1 once it has the focus; true
# once the program has ended.
answer_question() {
    local box
    box=$(wait_window "Malvora") || return 1
    eventually focused "$box" || return 1
    xdotool key "$1"
    wait_exit "$APP"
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

# Prints from drawing window $1 where no printer is to be had (CUPS_SERVER naming no server) and
# answers the report that follows (482, printer error) with Cancel, the continue frame's third
# button; false when no report came or it did not close. The report's dialog id is in REPORT.
print_reported() {
    click_toolbar "$1" 5
    REPORT=$(wait_window "Fehler / Error! ") || return 1
    eventually focused "$REPORT" || return 1
    window_geometry "$REPORT"
    xdotool mousemove $((X + 300)) $((Y + 276 + 32)) click 1
    report_closed() { ! xwininfo -id "$REPORT" 2>/dev/null | grep -q IsViewable; }
    eventually report_closed
}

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
        --load="module-null-sink sink_name=nullsink" --load=module-always-sink \
        --log-target="file:$WORK/pa.log" >/dev/null 2>&1 &
    PIDS+=($!)
    sink_ready() { pactl list short sinks 2>/dev/null | grep -q nullsink; }
    eventually sink_ready
}
# Records what the sink plays into $WORK/$1.raw until stop_recording.
start_recording() {
    parec -d nullsink.monitor --format=s16le --rate=22050 --channels=1 --raw >"$WORK/$1.raw" &
    REC=$!
    REC_FILE="$WORK/$1.raw"
    PIDS+=($REC)
    # The sink's monitor gives samples all the time, silent ones too: the recording runs once the
    # first have arrived.
    eventually test -s "$REC_FILE" || fail "the recorder did not start: $(cat "$WORK/pa.log")"
}
# Stops the recording once it holds a further second of sound (22050 samples of 2 bytes): a
# sound started by then has been played into it, and a silence has been heard for that long.
stop_recording() {
    local until=$(($(stat -c %s "$REC_FILE") + 44100))
    recorded() { [ "$(stat -c %s "$REC_FILE")" -ge $until ]; }
    eventually recorded || fail "the recorder stopped recording"
    kill "$REC"
    wait "$REC" 2>/dev/null
}
# Stops the recording $1 once a sound louder than 1000 is in it; false when none came.
heard() {
    loud() { [ "$(loudest "$1")" -gt 1000 ]; }
    eventually loud "$1"
    local found=$?
    kill "$REC"
    wait "$REC" 2>/dev/null
    return $found
}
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
    eventually lpstat -r >/dev/null 2>&1 || return 1
    # A server that says it runs may still refuse a new queue for a moment.
    add_queue() {
        lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P "$ppd" >"$WORK/lpadmin.log" 2>&1 \
            && lpadmin -d "$QUEUE" >>"$WORK/lpadmin.log" 2>&1
    }
    eventually add_queue || { cat "$WORK/lpadmin.log"; return 1; }
}

# The lesson window has no title of its own: the program's only window of its size, $1 x $2
# (440 x 420 with the large preview when not given); prints its id.
lesson_window() {
    local w=${1:-440} h=${2:-420} found=""
    sized() {
        local id
        for id in $(xdotool search --onlyvisible --class '^malvora$' 2>/dev/null); do
            window_sized "$id" "$w" "$h" && { found=$id; return 0; }
        done
        return 1
    }
    eventually sized && echo "$found"
}

# The id of a window of the program that is $1 x $2 pixels; false where none is shown.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
        window_geometry "$id" || continue
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { echo "$id"; return 0; }
    done
    return 1
}
# True once the start window (356 x 329) is no longer shown.
start_window_gone() { ! window_of_size 356 329 >/dev/null; }

# Clicks the open button of drawing window $1; true once the lower part of the lesson window at
# LX, LY, where the step panel gives way to the file panel, has changed and holds still.
open_shows_file_panel() {
    lesson_panel() { import -window root -crop "440x104+$LX+$((LY + 316))" +repage "$WORK/$1.png"; }
    lesson_panel steps
    click_toolbar "$1" 2
    files_shown() {
        lesson_panel files && images_differ "$WORK/steps.png" "$WORK/files.png" &&
            lesson_panel files-next && ! images_differ "$WORK/files.png" "$WORK/files-next.png"
    }
    eventually files_shown
}

# Counts the pixels of colour $2 (r,g,b) in the rectangle $3 (WxH+X+Y) of screenshot $1.
count_colour() {
    convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Drags window $1 by ($4, $5) with button $6 (1 when not given) from the screen point ($2, $3),
# and lets go once the window has arrived; false when it does not get there. A window that the
# window manager moves follows the pointer only from the moment the window manager has taken the
# pointer over, which a busy machine may delay; it then moves with the pointer from where the
# pointer was at that moment. So the pointer first goes 16 pixels aside (past the distance a
# drag must go before it counts) and back, again and again, until the window follows it, which
# also tells from which of the two points it follows; then the drag. (The window manager is not ours: this waits on nothing of the program's. A window
# the program moves itself follows at once, from the press.)
drag_window() {
    local win=$1 x=$2 y=$3 dx=$4 dy=$5 button=${6:-1} i x0 y0 from="" arrived
    window_geometry "$win" || return 1
    x0=$X; y0=$Y
    xdotool mousemove "$x" "$y" mousedown "$button"
    # The window 16 pixels right of its place follows from the press's point; 16 pixels left,
    # from the point beside it.
    following() {
        local at
        for at in $((x + 16)) "$x"; do
            xdotool mousemove "$at" "$y"
            window_geometry "$win" || return 1
            [ "$X" = $((x0 + 16)) ] && { from=$x; return 0; }
            [ "$X" = $((x0 - 16)) ] && { from=$((x + 16)); return 0; }
        done
        return 1
    }
    if ! eventually following; then
        xdotool mouseup "$button"
        return 1
    fi
    for i in 1 2 3 4 5; do xdotool mousemove $((from + dx * i / 5)) $((y + dy * i / 5)); done
    eventually window_at "$win" $((x0 + dx)) $((y0 + dy))
    arrived=$?
    xdotool mouseup "$button"
    return $arrived
}

# True when the two pictures differ in any pixel.
images_differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# A screenshot into $WORK/$1.png, with the large preview's inner area (at 18, 18 in the lesson
# window, whose place is LX, LY) cut out into $WORK/$1-preview.png.
preview_shot() {
    import -window root "$WORK/$1.png"
    convert "$WORK/$1.png" -crop "396x296+$((LX + 18))+$((LY + 18))" +repage "$WORK/$1-preview.png"
}
same_preview() { ! images_differ "$WORK/$1-preview.png" "$WORK/$2-preview.png"; }
# Takes preview shots $1 until the command after it succeeds on them and the preview has settled
# (two shots in a row show the same); false when that does not happen within WAIT seconds.
preview_until() {
    local name=$1
    shift
    settled_and() {
        preview_shot "$name" && { [ $# = 0 ] || "$@"; } && preview_shot "$name-next" &&
            same_preview "$name" "$name-next"
    }
    eventually settled_and "$@"
}

# Crops the rectangle $2 (WxH+X+Y on the screen) of a fresh screenshot into $WORK/$1.png.
grab() { import -window root "$WORK/screen.png"; convert "$WORK/screen.png" -crop "$2" +repage "$WORK/$1.png"; }
# Grabs the rectangle $2 into $WORK/$1.png until it differs from $WORK/$3.png (is the same,
# when $4 is "same") and has settled (two grabs in a row alike); false after WAIT seconds.
grab_until() {
    local name=$1 rect=$2 other=$3 want=${4:-differs}
    grabbed() {
        grab "$name" "$rect" || return 1
        if [ "$want" = same ]; then
            images_differ "$WORK/$name.png" "$WORK/$other.png" && return 1
        else
            images_differ "$WORK/$name.png" "$WORK/$other.png" || return 1
        fi
        grab "$name-next" "$rect" && ! images_differ "$WORK/$name.png" "$WORK/$name-next.png"
    }
    eventually grabbed
}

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

# Starts a second copy beside the running one: it must end at once with code 0, long before
# WAIT / 3 seconds even on a busy machine (it shows nothing and waits for nothing).
# ELAPSED is the time it took, in milliseconds.
second_copy_ends() {
    local start code
    start=$(date +%s%N)
    timeout $((WAIT / 3 + 5)) "$DIST/malvora" >"$WORK/second.log" 2>&1
    code=$?
    ELAPSED=$(( ($(date +%s%N) - start) / 1000000 ))
    [ $code -eq 0 ] || fail "the second copy ended with code $code"
    [ $ELAPSED -lt $((WAIT * 1000 / 3)) ] || fail "the second copy took $ELAPSED ms to end"
}

# The command of desktop entry $1's Exec line, without the quotes around it.
desktop_exec() { sed -n 's/^Exec=//p' "$1" | sed 's/^"\(.*\)"$/\1/'; }

# Waits for file $1 to exist and hold something (at most WAIT seconds; the second argument of
# older callers, a time in tenths of a second, is no longer used).
wait_file() { eventually test -s "$1"; }

# Saves the drawing of drawing window $1 with Ctrl+S under the name $2 (the name box's title is
# German, the first language); true once file $3 is a bitmap.
save_with_ctrl_s() {
    local win=$1 name=$2 file=$3 box
    # The keys go out once the window that is to take them has the keyboard.
    xdotool windowactivate --sync "$win" 2>/dev/null
    eventually focused "$win" || { echo "the drawing window did not get the keyboard"; return 1; }
    xdotool key ctrl+s
    box=$(wait_window "Bild speichern") || { echo "Ctrl+S showed no name box"; return 1; }
    eventually focused "$box" || { echo "the name box did not get the keyboard"; return 1; }
    xdotool type --delay 30 "$name"
    xdotool key Return
    wait_file "$file" && [ "$(head -c 2 "$file")" = BM ] || { echo "no bitmap $file"; return 1; }
}

# The Debian package's tests, root only: one of them at a time on a machine, however many run.
take_package_lock() {
    exec 9>"${TMPDIR:-/tmp}/malvora-e2e-package.lock"
    flock -w 900 9 || fail "another test of the package kept the machine for 15 minutes"
}
# The malvora package's state: i installed, n or nothing when it is not there; any other a half
# installed or removed one.
package_state() { dpkg-query -W -f='${db:Status-Abbrev}' malvora 2>/dev/null | cut -c2; }
package_gone() { case "$(package_state)" in "" | n) return 0 ;; *) return 1 ;; esac; }
