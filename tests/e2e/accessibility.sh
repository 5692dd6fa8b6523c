#!/usr/bin/env bash
# What a screen reader finds on the accessibility bus (AT-SPI): every control of the drawing
# window, the lesson window and the palette has a name, in German and, after the English flag is
# pressed through the bus, in English; the slider reads the pen width. The questions of the end
# button and of Ctrl+S and the name box read their texts and buttons in the language of the
# moment; the error dialog reads its own two-language texts.
source "$(dirname "$0")/lib.bash"
need dbus-daemon dbus-send
# Debian's pyatspi is a module of the system's Python, whatever other Python comes first.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
"$PYTHON" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
start_display

# The accessibility bus of this session, as a desktop starts it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
PIDS+=($!)
a11y_bus() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
eventually a11y_bus || fail "the accessibility bus did not start: $(cat "$WORK/atspi.log")"

write_settings Sprache=0 CShow=-1 Width=7
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$DIST/malvora" >"$WORK/app.log" 2>&1 &
APP=$!
PIDS+=($APP)
wait_window "Malvora V" >/dev/null || fail "the drawing window did not appear"
wait_window "Palette" >/dev/null || fail "the palette did not appear"

DIALOG="$(dirname "$0")/atspi_dialog.py"
WIN=$(wait_window "Malvora V")
# What a screen reader reads of the window titled $1, in $WORK/dialog.txt; each further argument
# is a line ("role | name") that must be among it. With PRESS set, its button PRESS is pressed
# then, through the bus.
reads() {
    local title=$1 line
    shift
    "$PYTHON" "$DIALOG" $APP "$title" ${PRESS:+press "$PRESS"} >"$WORK/dialog.txt" 2>&1 \
        || fail "$(cat "$WORK/dialog.txt")"
    for line in "$@"; do
        grep -qxF -- "$line" "$WORK/dialog.txt" || fail "\"$title\" does not read \"$line\": $(cat "$WORK/dialog.txt")"
    done
}
# The end question, the name box and the replace question, in the words of the language of the
# moment: $1 the end question, $2 the name box's title, $3 its prompt, $4 the replace question's
# two lines, $5 yes, $6 no, $7 cancel.
dialogs() {
    click_toolbar "$WIN" 9 || fail "the end button is not on the screen"
    PRESS=$6 reads "Malvora" "alert | Malvora" "description | $1" "label | $1" "push button | $5" \
        "push button | $6"
    rm -f "$DIST/pics/Probe.bmp"
    local round
    for round in save replace; do
        xdotool windowactivate --sync "$WIN" 2>/dev/null
        eventually focused "$WIN" || fail "the drawing window did not get the keyboard"
        xdotool key ctrl+s
        reads "$2" "dialog | $2" "label | $3" "push button | OK" "push button | $7"
        grep -qxF -e "text | $3" -e "entry | $3" "$WORK/dialog.txt" || fail "the name field is not named by its prompt: $(cat "$WORK/dialog.txt")"
        local box
        box=$(wait_window "$2") && eventually focused "$box" || fail "the name box did not get the keyboard"
        xdotool type --delay 30 Probe
        xdotool key Return
        wait_file "$DIST/pics/Probe.bmp" || fail "Ctrl+S saved no Probe.bmp"
    done
    PRESS=$6 reads "$3" "alert | $3" "description | $4" "push button | $5" "push button | $6"
}
dialogs "Möchtest du wirklich mit dem Malen aufhören?" "Bild speichern" "Wie heißt dein Bild?" \
    "Ein Bild mit diesem Namen gibt es schon.\nSoll es durch dein neues Bild ersetzt werden?" Ja Nein Abbrechen
pass "the end question, the name box and the replace question read German texts and buttons"

TREE="$(dirname "$0")/atspi_tree.py"
"$PYTHON" "$TREE" $APP "$DIST/deutsch.lng" "Zeichenfläche" "Stiftbreite" 7 press English \
    >"$WORK/de.txt" 2>&1 || fail "German: $(grep -v '|' "$WORK/de.txt")"
pass "every control has a German name; the slider reads 7"
echo "--- the drawing window in German:"; grep '^Malvora V |' "$WORK/de.txt" | grep -v 'list item'
echo "--- the other windows in German (swatches: the first three):"
grep -v '^Malvora V |' "$WORK/de.txt" | grep -v 'list item' ; grep 'list item' "$WORK/de.txt" | head -3

english() { [ "$(setting Sprache)" = 1 ]; }
eventually english || fail "pressing the English flag through the bus did not choose English"
"$PYTHON" "$TREE" $APP "$DIST/english.lng" "Drawing area" "Pen width" 7 >"$WORK/en.txt" 2>&1 \
    || fail "English: $(grep -v '|' "$WORK/en.txt")"
pass "every control has an English name after the flag was pressed"
echo "--- the drawing window in English:"; grep '^Malvora V |' "$WORK/en.txt" | grep -v 'list item'
grep -q '| list item | light red, 3$' "$WORK/en.txt" || fail "the swatches are not named by colour"
pass "the swatches are named by colour and number"

dialogs "Do you really want to stop drawing?" "Save your picture" "What is your picture called?" \
    "There is already a picture with this name.\nDo you want to replace it with your new picture?" Yes No Cancel
pass "the end question, the name box and the replace question read English texts and buttons"

# A screen reader that keeps the names it has read (the tree walk above read every swatch's) is
# told of each swatch's new name when the language changes.
"$PYTHON" "$(dirname "$0")/atspi_names.py" $APP Deutsch 114 >"$WORK/names.txt" 2>&1 \
    || fail "the swatches' names changed without telling: $(head -3 "$WORK/names.txt")"
grep -qxF "list item | hellrot, 3" "$WORK/names.txt" || fail "no German swatch name was told: $(head -3 "$WORK/names.txt")"
pass "at the change to German each of the 114 swatches tells its new name"

click_toolbar "$WIN" 9 || fail "the end button is not on the screen"
PRESS=Ja reads "Malvora" "push button | Ja"
wait_exit $APP || fail "the program did not end"

# A settings value that is no number: the error dialog shows at the start, with its names.
write_settings Sprache=1 CShow=0 Image=abc
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$DIST/malvora" >"$WORK/error.log" 2>&1 &
APP=$!
PIDS+=($APP)
reads "Fehler / Error!" "dialog | Fehler / Error!" "push button | Drucken/Print" \
    "push button | Speichern/Save" "push button | EMail" "push button | WWW" \
    "push button | Wiederholen Retry" "push button | Ignorieren Ignore" \
    "push button | Abbrechen Cancel" "push button | Beenden End"
pass "the error dialog and its buttons have names"
