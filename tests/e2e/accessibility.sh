#!/usr/bin/env bash
# What a screen reader finds on the accessibility bus (AT-SPI): every control of the drawing
# window, the lesson window and the palette has a name, in German and, after the English flag is
# pressed through the bus, in English; the slider reads the pen width.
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
