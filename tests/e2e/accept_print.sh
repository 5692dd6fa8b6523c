#!/usr/bin/env bash
# The drawing printed on a printer: a print server of our own with a virtual PDF printer as the
# default; the toolbar's print button, no question; the page that comes out holds the drawing in
# its proportions.
source "$(dirname "$0")/lib.bash"
command -v pdftoppm >/dev/null || { echo "SKIP: pdftoppm is not installed"; exit 77; }
start_display
start_printserver || { echo "SKIP: no print server of our own can run here (root, cupsd, cups-pdf)"; exit 77; }
write_settings CShow=0 Sound=0 Width=20

start_program print
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 160))
# A long horizontal stroke across the middle and a short vertical one at the right.
xdotool mousemove $((CX + 100)) $((CY + 220)) mousedown 1
for i in $(seq 1 8); do xdotool mousemove $((CX + 100 + i * 40)) $((CY + 220)); done
xdotool mouseup 1
xdotool mousemove $((CX + 500)) $((CY + 100)) mousedown 1 mousemove $((CX + 500)) $((CY + 200)) \
    mousemove $((CX + 500)) $((CY + 300)) mouseup 1
click_toolbar "$DRAW" 5
# The page is out once the printer has written it and no job is left in the queue.
printed() { pdf=$(ls "$PRINTED"/*.pdf 2>/dev/null | head -1); [ -n "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; }
eventually printed || fail "no page came out of the printer"
# The question would have come before the job was sent.
shown Malvora && fail "printing asked a question"
[ "$(ls "$PRINTED"/*.pdf | wc -l)" = 1 ] || fail "more than one job came out"
# The drawing is wider than high: the page is printed on its side, which the sheet carries turned
# a quarter counter-clockwise. Turned back, it reads as the page.
pdftoppm -png -r 50 -singlefile "$pdf" "$WORK/sheet" 2>/dev/null
read -r sw sh <<<"$(identify -format '%w %h' "$WORK/sheet.png")"
[ "$sh" -gt "$sw" ] || fail "the sheet is ${sw}x$sh, not A4 upright"
convert "$WORK/sheet.png" -rotate 90 "$WORK/page.png"
read -r pw ph <<<"$(identify -format '%w %h' "$WORK/page.png")"
# The drawing keeps its proportions: its dark pixels lie where the strokes lie on the canvas
# (585 x 439), in a picture as high as the page less its margins and footer (about 95 %), as wide
# as that keeps the canvas's shape, and centred across; give or take the pen's width.
convert "$WORK/page.png" -crop "${pw}x$((ph * 95 / 100))+0+0" +repage -colorspace gray -threshold 50% \
    -negate "$WORK/drawing.png"
box=$(convert "$WORK/drawing.png" -format '%@' info:)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "nothing dark on the page ($box)"
bw=${BASH_REMATCH[1]}; bh=${BASH_REMATCH[2]}; bx=${BASH_REMATCH[3]}; by=${BASH_REMATCH[4]}
near() { [ "$1" -ge $(($2 - $3)) ] && [ "$1" -le $(($2 + $3)) ]; }
pich=$((ph * 945 / 1000)); picw=$((pich * 585 / 439)); picx=$(((pw - picw) / 2)); picy=$((ph * 24 / 1000))
near "$bx" $((picx + picw * 100 / 585)) $((pw / 40)) && near $((bx + bw)) $((picx + picw * 500 / 585)) $((pw / 40)) \
    && near "$by" $((picy + pich * 100 / 439)) $((ph / 40)) && near $((by + bh)) $((picy + pich * 300 / 439)) $((ph / 40)) \
    || fail "the drawing lies at $box on the page of ${pw}x$ph"
# The strokes' box on the canvas is 420 x 220 with the pen: on the page, the same shape (a
# page stretched upright made it about half as wide for its height).
near $((bw * 220 * 100 / (bh * 420))) 100 5 || fail "the strokes' box is ${bw}x$bh: the drawing is distorted"
footer=$(convert "$WORK/page.png" -crop "${pw}x$((ph * 4 / 100))+0+$((ph * 96 / 100))" +repage \
    -colorspace gray -threshold 90% -negate -format "%[fx:int(mean*w*h)]" info:)
[ "$footer" -gt 10 ] || fail "no footer line at the foot of the page"
pass "the print button printed one page on its side at once, with the drawing on it in its shape ($box of ${pw}x$ph)"
end_program || fail "the program did not end"
echo "1 passed, 0 failed"
