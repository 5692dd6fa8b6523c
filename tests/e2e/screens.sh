#!/usr/bin/env bash
# The screens children use: 1024 x 600, 1366 x 768, 1920 x 1080 and 1280 x 1024, each with the
# drawing window as it opens, full screen (F11) and back, maximised, and maximised, full screen,
# back and restored. Every time the whole canvas is on the screen and 4:3, below the logo, the
# toolbar panel clear of both and on the screen, and no floating window over the title bar or
# the toolbar panel, over the other one or off the screen. As the windows open and whenever the
# drawing window is back at its size, no floating window lies over the canvas, and the canvas is
# at least 0.4 of the designed one's area on a netbook, 0.6 on a screen up to 900 pixels high,
# and the whole designed canvas from 1080 pixels up.
source "$(dirname "$0")/lib.bash"
need xprop
GOLD="222,191,120" # the frame around the canvas

# The run of white pixels through ($2, $3) of screenshot $1 along its row (RUN_FROM, RUN_TO are
# x) or, with $4 = column, its column (y).
white_run() {
    local shot=$1 x=$2 y=$3 along=${4:-row} crop at
    if [ "$along" = row ]; then crop="${SW}x1+0+$y"; at=$x; else crop="1x${SH}+$x+0"; at=$y; fi
    read -r RUN_FROM RUN_TO < <(convert "$shot" -crop "$crop" +repage -depth 8 txt:- |
        awk -F'[,:]' -v along="$along" -v at="$at" '
            /^#/ { next }
            { i = along == "row" ? $1 : $2; white[i] = ($0 ~ /#FFFFFF/) }
            END {
                if (!white[at]) { print -1, -1; exit }
                for (a = at; a > 0 && white[a - 1]; a--) ;
                for (b = at; (b + 1) in white && white[b + 1]; b++) ;
                print a, b
            }')
}

# Sets TITLE_* (the title bar: left, top, width, height) of the drawing window $DRAW, whose
# client area window_geometry has just read.
title_bar() {
    local ext
    ext=$(xprop -id "$DRAW" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r FL FR FT FB <<<"${ext:-0,0,0,0}"
    TITLE_L=$((X - FL)); TITLE_T=$((Y - FT)); TITLE_W=$((WIDTH + FL + FR)); TITLE_H=$FT
}
# True when the rectangles (left top width height) $1-$4 and $5-$8 overlap.
overlap() { [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]; }

# True when both floating windows lie on the screen, off the title bar and off the toolbar panel
# at TX, TY, and off each other; else REASON says which does not. Sets FLOAT (the two windows'
# rectangles).
floating_clear() {
    local id
    FLOAT=()
    for id in "$LESSON" "$PAL"; do
        window_geometry "$id"
        FLOAT+=("$X $Y $WIDTH $HEIGHT")
        REASON="a floating window ${WIDTH}x$HEIGHT at $X,$Y"
        [ $X -ge 0 ] && [ $Y -ge 0 ] && [ $((X + WIDTH)) -le $SW ] && [ $((Y + HEIGHT)) -le $SH ] \
            || { REASON="$REASON is off the screen"; return 1; }
        [ "$TITLE_H" -gt 0 ] && overlap $X $Y $WIDTH $HEIGHT $TITLE_L $TITLE_T $TITLE_W $TITLE_H \
            && { REASON="$REASON covers the title bar"; return 1; }
        overlap $X $Y $WIDTH $HEIGHT $TX $TY 169 289 \
            && { REASON="$REASON covers the toolbar panel at $TX,$TY"; return 1; }
    done
    overlap ${FLOAT[0]} ${FLOAT[1]} && { REASON="the lesson window and the palette overlap"; return 1; }
    return 0
}

# True when neither floating window lies over the canvas CL, CT, CW, CH (with its frame);
# else REASON says which does.
canvas_uncovered() {
    local f
    for f in "${FLOAT[@]}"; do
        overlap $f $((CL - LM / 3)) $((CT - LM / 3)) $((CW + LM)) $((CH + LM)) \
            && { REASON="a floating window at ($f) covers the canvas ${CW}x$CH at $CL,$CT"; return 1; }
    done
    return 0
}

# True when screenshot $1 shows the canvas of the drawing window at DX, DY (DW x DH) whole, 4:3,
# in the bottom right corner with its margins, below the logo and clear of the toolbar panel;
# sets CL, CT, CW, CH, or REASON.
canvas_right() {
    local shot=$1 cx=$((DX + DW - LM - 4)) cy=$((DY + DH - LM - 4)) cr cb p
    white_run "$shot" $cx $cy row; CL=$RUN_FROM; cr=$RUN_TO
    white_run "$shot" $cx $cy column; CT=$RUN_FROM; cb=$RUN_TO
    [ $CL -ge 0 ] || { REASON="no canvas at the bottom right ($(pixel "$shot" $cx $cy))"; return 1; }
    CW=$((cr - CL + 1)); CH=$((cb - CT + 1))
    REASON="the canvas ${CW}x$CH at $CL,$CT"
    # Whole: a band of the frame shows on all four sides, so nothing cuts it off.
    for p in "$((CL - 2)) $cy" "$((cr + 2)) $cy" "$cx $((CT - 2))" "$cx $((cb + 2))" \
             "$((CL + CW / 2)) $((CT - 2))" "$((CL + 2)) $((CT - 2))"; do
        [ "$(pixel "$shot" $p)" = "$GOLD" ] \
            || { REASON="$REASON is not framed at ($p): $(pixel "$shot" $p)"; return 1; }
    done
    [ $((cr + 1)) -ge $((DX + DW - LM - 1)) ] && [ $((cr + 1)) -le $((DX + DW - LM + 1)) ] \
        && [ $((cb + 1)) -ge $((DY + DH - LM - 1)) ] && [ $((cb + 1)) -le $((DY + DH - LM + 1)) ] \
        || { REASON="$REASON does not end a margin of $LM from the corner"; return 1; }
    p=$((3 * CW - 4 * CH))
    [ ${p#-} -le 7 ] || { REASON="$REASON is not 4:3"; return 1; }
    [ $CT -gt $((DY + LOGO_BOTTOM)) ] || { REASON="$REASON is not below the logo's bottom $((DY + LOGO_BOTTOM))"; return 1; }
    [ $((TX + 169)) -le $CL ] || { REASON="$REASON meets the toolbar panel"; return 1; }
    overlap $TX $TY 169 289 $((DX + LOGO_LEFT)) $((DY + LM)) $((DW - LM - LOGO_LEFT)) $((LOGO_BOTTOM - LM)) \
        && { REASON="the toolbar panel reaches the logo"; return 1; }
    return 0
}

# Every check of one state $1 of the drawing window.
check_state() {
    local name="$SIZE-$1"
    window_geometry "$DRAW"
    local DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
    title_bar
    draw_layout "$DW" "$DH"
    local TX=$((DX + PANEL_X)) TY=$((DY + PANEL_Y))
    [ $DX -ge 0 ] && [ $((DY - FT)) -ge 0 ] && [ $((DX + DW + FR)) -le $SW ] && [ $((DY + DH + FB)) -le $SH ] \
        || fail "$name: the drawing window ${DW}x$DH at $DX,$DY does not lie on the screen"
    [ $((TY + 289)) -le $SH ] || fail "$name: the toolbar panel runs off the screen"
    # The floating windows: on the screen, off the title bar and the toolbar panel (after a
    # change of state the program moves them once the window manager is done).
    eventually floating_clear || fail "$name: $REASON"
    # The canvas, with the floating windows out of the way for the screenshot, once the
    # window has painted its new size.
    xdotool windowunmap --sync "$LESSON" windowunmap --sync "$PAL"
    canvas_shown() { import -window root "$WORK/$name.png" && canvas_right "$WORK/$name.png"; }
    eventually canvas_shown
    xdotool windowmap --sync "$LESSON" windowmap --sync "$PAL"
    canvas_right "$WORK/$name.png" || fail "$name: $REASON"
    echo "$name: canvas ${CW}x$CH at $CL,$CT; toolbar at $TX,$TY; logo bottom $((DY + LOGO_BOTTOM)); lesson window and palette at ${FLOAT[*]}"
    if [ "${2:-}" = uncovered ]; then
        # The program moves the floating windows once the window manager is done.
        # Back at its size, the floating windows are where they opened.
        clear_and_uncovered() {
            floating_clear && canvas_uncovered || return 1
            [ -z "${OPENED_FLOAT:-}" ] || [ "${FLOAT[*]}" = "$OPENED_FLOAT" ] \
                || { REASON="the floating windows are at ${FLOAT[*]}, not where they opened, $OPENED_FLOAT"; return 1; }
        }
        eventually clear_and_uncovered || fail "$name: $REASON"
        # Of the designed canvas's 585 x 439, in thousandths.
        local share=$((CW * CH * 1000 / (585 * 439))) least=1000
        [ "$SH" -lt 1080 ] && least=600
        [ "$SH" -le 600 ] && least=400
        [ $share -ge $((least - 5)) ] || fail "$name: the canvas is $share/1000 of the designed one, less than $least/1000"
    fi
}

# Waits until the drawing window's client area is $1 x $2.
wait_client() {
    client_is() { window_geometry "$DRAW"; [ "$WIDTH,$HEIGHT" = "$1,$2" ]; }
    eventually client_is "$1" "$2" || fail "$SIZE: the drawing window is ${WIDTH}x$HEIGHT, not $1 x $2"
}
wait_state() {
    state_has() { xprop -id "$DRAW" _NET_WM_STATE | grep -q "$1"; }
    eventually state_has "$1" || fail "$SIZE: the window manager did not report $1"
}

passed=0
for SIZE in 1024x600 1366x768 1920x1080 1280x1024; do
    SW=${SIZE%x*}; SH=${SIZE#*x}
    rm -f "$WORK/display" # the number the last screen's X server wrote
    SCREEN=${SIZE}x24 start_display
    XSERVER=${PIDS[-2]} WM=${PIDS[-1]}
    write_settings Sound=0 CShow=-1
    start_program "$SIZE"
    DRAW=$(wait_window "Malvora V") || fail "$SIZE: the drawing window did not appear"
    PAL=$(wait_window "Palette") || fail "$SIZE: no palette"
    # The lesson window at its large size, or at its small one where the screen is small.
    eventually not window_sized "$PAL" 0 0
    lesson_found() { LESSON=$(WAIT=0 lesson_window 440 420 || WAIT=0 lesson_window 240 270); }
    eventually lesson_found || fail "$SIZE: no lesson window"
    window_geometry "$DRAW"
    OPENED="${WIDTH}x$HEIGHT"
    MAXIMISED=0
    xprop -id "$DRAW" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED && MAXIMISED=1
    # The first layout pass runs at the size the window opens at, before it is on the screen
    # (maximised: the largest that fits the screen, up to the designed size).
    unset LOGO_W LOGO_H
    if [ $MAXIMISED = 1 ]; then
        fw=$((SW - 10)); fh=$((SH - 40))
        [ $fw -gt 829 ] && fw=829; [ $fw -lt 720 ] && fw=720
        [ $fh -gt 624 ] && fh=624; [ $fh -lt 480 ] && fh=480
        draw_layout $fw $fh
        check_state opened-maximised
    else
        draw_layout "${OPENED%x*}" "${OPENED#*x}"
        OPENED_FLOAT=""
        check_state opened uncovered
        OPENED_FLOAT="${FLOAT[*]}"
    fi
    xdotool windowactivate --sync "$DRAW" key F11
    wait_client "$SW" "$SH"
    check_state full
    xdotool windowactivate --sync "$DRAW" key F11
    wait_client "${OPENED%x*}" "${OPENED#*x}"
    check_state back "$([ $MAXIMISED = 0 ] && echo uncovered)"
    if [ $MAXIMISED = 0 ]; then
        wmctrl -r "Malvora V" -b add,maximized_vert,maximized_horz
        wait_state _NET_WM_STATE_MAXIMIZED
        eventually spans_screen "$DRAW"
        check_state maximised
        # Maximised, full screen and back, then restored: every window where it was.
        xdotool windowactivate --sync "$DRAW" key F11
        wait_client "$SW" "$SH"
        check_state maximised-full
        xdotool windowactivate --sync "$DRAW" key F11
        wait_state _NET_WM_STATE_MAXIMIZED
        eventually spans_screen "$DRAW"
        wmctrl -r "Malvora V" -b remove,maximized_vert,maximized_horz
        wait_client "${OPENED%x*}" "${OPENED#*x}"
        check_state restored uncovered
    else
        # Restored from the maximised start, the window fits the screen.
        wmctrl -r "Malvora V" -b remove,maximized_vert,maximized_horz
        eventually not spans_screen "$DRAW"
        check_state restored
    fi
    [ -n "${MALVORA_SHOTS:-}" ] && cp "$WORK/$SIZE"-*.png "$MALVORA_SHOTS/"
    end_program || fail "$SIZE: the program did not end"
    kill "$WM" "$XSERVER" 2>/dev/null
    wait_exit "$XSERVER" 50 || fail "$SIZE: the X server did not end"
    pass "$SIZE: the canvas, the toolbar and the floating windows in their places in every state"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
