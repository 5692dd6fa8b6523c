/*
 * Drives a cpvSlider through its setters, a PropertyBag and synthetic mouse events, then compares
 * values, knob geometry, repaint counts and the exact order of signals. Each test slot builds its
 * own slider, so no state passes between tests, and Qt Test runs a slot once per row of its _data
 * partner. Setup comes before record(), because only signals raised after that call reach the
 * list. Where a ReportRecorder is used, it supplies the answers to error reports and keeps the
 * reports for checking. Most geometry rests on a 137 pixel slider with a 16 pixel knob, which
 * leaves 121 pixels of travel.
 */
#include "controls/cpvslider.h"
#include "controls/propertybag.h"
#include "reportrecorder.h"

#include <QMouseEvent>
#include <QTest>
#include <limits>

// The slider control as a host sees it: its setters and their events, the range errors and the
// four answers, the stored design, the layout and painting, and the mouse.
class TestCpvSlider : public QObject
{
    Q_OBJECT

    // Every event the slider raised, by name, in order.
    static QStringList *record(cpvSlider &s)
    {
        // The list belongs to the slider: the destroyed signal deletes it, so callers must neither
        // delete it nor read it once the slider is gone. It sits on the heap because the lambdas
        // go on writing to it after this function returns.
        auto *events = new QStringList;
        connect(&s, &QObject::destroyed, [events] { delete events; });
        connect(&s, &cpvSlider::Click, [events] { *events << "Click"; });
        connect(&s, &cpvSlider::ArrivedFirst, [events] { *events << "ArrivedFirst"; });
        connect(&s, &cpvSlider::ArrivedLast, [events] { *events << "ArrivedLast"; });
        connect(&s, &cpvSlider::ValueChanged, [events] { *events << "ValueChanged"; });
        // The shift state is made part of the text, so one string comparison checks the event, its
        // place in the order and its argument.
        connect(&s, &cpvSlider::MouseDown,
                [events](qint16 shift) { *events << QStringLiteral("MouseDown %1").arg(shift); });
        connect(&s, &cpvSlider::MouseUp,
                [events](qint16 shift) { *events << QStringLiteral("MouseUp %1").arg(shift); });
        return events;
    }

    static QImage railPicture()
    {
        // The height decides the layout: 133 rows plus a margin of 2 above and below give the 137
        // pixel slider. The flat colour differs from the background and the knob, so a single
        // pixel shows which of them was painted there.
        QImage rail(18, 133, QImage::Format_RGB32);
        rail.fill(QColor(10, 20, 30));
        return rail;
    }

    // The palette's slider: vertical picture rail, 1 to 50, value 1 (knob top 121, left 1).
    static void makePaletteSlider(cpvSlider &s)
    {
        s.setRailPicture(railPicture());
        s.setRailStyle(99);
        // Max goes up before Min, so the range stays valid at each step. Setting Min to 1 then
        // moves the value from 0 to 1, which raises events; tests therefore call record() after
        // this helper.
        s.setMax(50);
        s.setMin(1);
        s.setBackColor(0x0078BFDE);
    }

    static void mouse(cpvSlider &s, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons buttons, QPointF at, Qt::KeyboardModifiers mods = {})
    {
        // The position is in slider coordinates and may lie outside the widget, as in the drags
        // past the ends. sendEvent delivers at once, so the effects can be checked as soon as the
        // helper returns.
        QMouseEvent e(type, at, s.mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(&s, &e);
    }
    static void press(cpvSlider &s, QPointF at, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {})
    {
        // Qt's held-button state already includes the button being pressed, so the same button is
        // passed twice. A press while another button is down has to go through mouse() directly.
        mouse(s, QEvent::MouseButtonPress, b, b, at, mods);
    }
    static void move(cpvSlider &s, QPointF at)
    {
        // A move has no changed button, only held ones. The left button is reported as held even
        // when the test expects the drag to be over.
        mouse(s, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
    }
    static void release(cpvSlider &s, QPointF at, Qt::MouseButton b = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = {})
    {
        // By the time of a release the button no longer counts as held, hence NoButton for the
        // held state.
        mouse(s, QEvent::MouseButtonRelease, b, Qt::NoButton, at, mods);
    }

private Q_SLOTS:
    void aNewSliderHasTheDefaults()
    {
        cpvSlider s;
        QCOMPARE(s.Orientation(), 1);
        QCOMPARE(s.RailStyle(), 0);
        QCOMPARE(s.Min(), 0);
        QCOMPARE(s.Max(), 10);
        QCOMPARE(s.Value(), 0);
        QCOMPARE(s.Range(), 10);
        QCOMPARE(s.OldValue(), 0);
        QVERIFY(s.Enabled());
        // The literal is too large for a signed int and would be unsigned, so it is cast to the
        // signed type used for colours here.
        QCOMPARE(s.BackColor(), qint32(0x8000000F));
        QCOMPARE(s.knobSize(), QSize(16, 16));
        QCOMPARE(s.TwipsPerPixelX(), 15);
        QCOMPARE(s.TwipsPerPixelY(), 15);
    }

    void valueSetterAnnounces_data()
    {
        // The start value is assigned before recording begins, so the expected events belong to
        // the second assignment alone. The change comes before the arrival, and a host that reacts
        // to either may depend on that order.
        QTest::addColumn<qint32>("start");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("the current value raises nothing and paints nothing")
            << 5 << 5 << QStringList() << false;
        QTest::newRow("a value between the ends announces only the change")
            << 5 << 7 << QStringList{"ValueChanged"} << true;
        QTest::newRow("Max announces the change, then the arrival at the last")
            << 5 << 10 << QStringList{"ValueChanged", "ArrivedLast"} << true;
        QTest::newRow("Min announces the change, then the arrival at the first")
            << 5 << 0 << QStringList{"ValueChanged", "ArrivedFirst"} << true;
    }
    void valueSetterAnnounces()
    {
        QFETCH(qint32, start);
        QFETCH(qint32, value);
        QFETCH(QStringList, events);
        QFETCH(bool, repainted);
        // Created before the slider so that it is in place during construction and setup, and
        // destroyed after it.
        ReportRecorder recorder;
        cpvSlider s;
        s.resize(16, 137);
        s.setValue(start);
        QStringList *seen = record(s);
        // The count is taken after setup and tested only for a difference, so the test doesn't fix
        // how many refreshes one change may cause.
        const int refreshes = s.refreshCount();
        s.setValue(value);
        QCOMPARE(*seen, events);
        QCOMPARE(s.refreshCount() != refreshes, repainted);
        QCOMPARE(s.OldValue(), value);
        // The knob top falls as the value rises: 7 of 10 gives 121 - 84.7 = 36.3. The expected
        // result is narrowed to float because the comparison is made in double with a very tight
        // tolerance, and a full double 36.3 would not match a position held in single precision.
        QCOMPARE(s.knobPosition().y(), float(121 - 121 * value / 10.0));
        QVERIFY(recorder.reports().isEmpty());
    }

    void minMovesTheValue_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<double>("knobTop");
        QTest::newRow("a new Min above the value takes the value along")
            << 2 << 4 << QStringList{"ValueChanged", "ArrivedFirst"} << 121.0;
        QTest::newRow("a new Min below the value still moves the value to it")
            << 6 << 3 << QStringList{"ValueChanged", "ArrivedFirst"} << 121.0;
        // The value doesn't change here, so the knob isn't placed again either. It keeps the top
        // of 72.6 that value 4 had in the range 0 to 10, although 4 is now the lower end.
        QTest::newRow("a Min equal to the value announces nothing and moves nothing")
            << 4 << 4 << QStringList() << 121 - 121 * 4 / 10.0;
    }
    void minMovesTheValue()
    {
        QFETCH(qint32, value);
        QFETCH(qint32, min);
        QFETCH(QStringList, events);
        QFETCH(double, knobTop);
        ReportRecorder recorder;
        cpvSlider s;
        s.resize(16, 137);
        s.setValue(value);
        QStringList *seen = record(s);
        s.setMin(min);
        QCOMPARE(*seen, events);
        // In all rows the value ends up equal to Min, whichever side it started on. Range follows
        // at once, for example 10 - 4 = 6.
        QCOMPARE(s.Value(), min);
        QCOMPARE(s.Range(), 10 - min);
        QCOMPARE(s.knobPosition().y(), float(knobTop));
        QVERIFY(recorder.reports().isEmpty());
    }

    void maxBelowTheValueLeavesValueAndKnob()
    {
        ReportRecorder recorder;
        cpvSlider s;
        s.resize(16, 137);
        s.setValue(8);
        QStringList *seen = record(s);
        // Value 8 of 10 puts the knob top at 24.2. Lowering Max to 6 changes Range but neither
        // clamps the value nor places or repaints the knob, unlike a change of Min, which takes
        // the value along.
        const QPointF knob = s.knobPosition();
        const int refreshes = s.refreshCount();
        s.setMax(6);
        QCOMPARE(s.Max(), 6);
        QCOMPARE(s.Value(), 8);
        QCOMPARE(s.Range(), 6);
        QCOMPARE(s.knobPosition(), knob);
        QCOMPARE(s.refreshCount(), refreshes);
        QVERIFY(seen->isEmpty());
        QVERIFY(recorder.reports().isEmpty());
    }

    void rangeErrors_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<qint32>("number");
        // Answers are consumed one per report, in order. A report reads as the property, then two
        // numbers; rejected values end in 380 and range overflows in 6.
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<qint32>("stored"); // the property afterwards
        QTest::addColumn<QStringList>("events");
        const QList<Answer> cancel{Answer::Cancel};
        const QList<Answer> ignore{Answer::Ignore};
        QTest::newRow("Max equal to Min, left")
            << "Max" << 0 << cancel << QStringList{"Max:10:380"} << 10 << QStringList();
        QTest::newRow("Max below Min, left")
            << "Max" << -3 << cancel << QStringList{"Max:10:380"} << 10 << QStringList();
        QTest::newRow("Min equal to Max, left")
            << "Min" << 10 << cancel << QStringList{"Min:10:380"} << 0 << QStringList();
        QTest::newRow("Value above Max, left")
            << "Value" << 11 << cancel << QStringList{"Value:10:380"} << 3 << QStringList();
        QTest::newRow("Value below Min, left")
            << "Value" << -1 << cancel << QStringList{"Value:10:380"} << 3 << QStringList();
        // Retry repeats the check on the same number, so 11 fails again each time. The closing
        // Cancel is what ends the loop, and the three reports prove that both retries really
        // checked.
        QTest::newRow("retry checks again and fails again")
            << "Value" << 11 << QList<Answer>{Answer::Retry, Answer::Retry, Answer::Cancel}
            << QStringList{"Value:10:380", "Value:10:380", "Value:10:380"} << 3 << QStringList();
        // No arrival follows, since 11 equals neither end: an arrival needs the exact Min or Max,
        // not merely a value beyond it.
        QTest::newRow("ignore stores an out-of-range Value and announces it")
            << "Value" << 11 << ignore << QStringList{"Value:10:380"} << 11
            << QStringList{"ValueChanged"};
        QTest::newRow("ignore stores a Max equal to Min")
            << "Max" << 0 << ignore << QStringList{"Max:10:380"} << 0 << QStringList();
        // Two reports come from one call because the new Min is passed on as a value, and 12 is
        // above Max 10 as well. Ignore applies to both, after which the value equals Min and so
        // counts as an arrival at the first.
        QTest::newRow("ignore stores a Min above Max and moves the value to it")
            << "Min" << 12 << ignore << QStringList{"Min:10:380", "Value:10:380"} << 12
            << QStringList{"ValueChanged", "ArrivedFirst"};
        // 10 minus the lowest qint32 doesn't fit in a qint32. The failure comes after Min is
        // stored and the value moved, so Cancel here undoes neither, in contrast to the 380 rows.
        QTest::newRow("a Min so low that the range overflows")
            << "Min" << std::numeric_limits<qint32>::min() << cancel << QStringList{"Min:40:6"}
            << std::numeric_limits<qint32>::min() << QStringList{"ValueChanged", "ArrivedFirst"};
        QTest::newRow("a Max so high that the range overflows")
            << "Max" << std::numeric_limits<qint32>::max() << cancel << QStringList{"Max:30:6"}
            << std::numeric_limits<qint32>::max() << QStringList();
    }
    void rangeErrors()
    {
        QFETCH(QString, property);
        QFETCH(qint32, number);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, reports);
        QFETCH(qint32, stored);
        QFETCH(QStringList, events);
        ReportRecorder recorder;
        cpvSlider s;
        s.resize(16, 137);
        // The overflow rows need their own start. With Min at 0 the largest qint32 would still be
        // a valid range, so Min goes to -1 to push the difference one past the limit. The other
        // rows start from value 3, inside 0 to 10 and on neither end.
        if (property == "Min" && number < 0)
            s.setMax(10);
        else if (property == "Max" && number > 100)
            s.setMin(-1);
        else
            s.setValue(3);
        // Answers and recording are set up after the start state, so neither is used up by the
        // setup calls. Reports are kept from the beginning, so a setup call that reported anything
        // would fail the comparison below.
        recorder.answerWith(answers);
        QStringList *seen = record(s);
        if (property == "Max")
            s.setMax(number);
        else if (property == "Min")
            s.setMin(number);
        else
            s.setValue(number);
        QCOMPARE(recorder.briefs(), reports);
        for (const auto &r : recorder.reports())
            QCOMPARE(r.module, QStringLiteral("cpvSlider"));
        const qint32 now = property == "Max" ? s.Max() : property == "Min" ? s.Min() : s.Value();
        QCOMPARE(now, stored);
        QCOMPARE(*seen, events);
    }

    void endAnswerEndsTheProgramAndChangesNothing()
    {
        // The recorder counts the End answer instead of stopping the process, which lets the test
        // go on and confirm that 42 was never stored or announced.
        ReportRecorder recorder(Answer::End);
        cpvSlider s;
        QStringList *seen = record(s);
        s.setValue(42);
        QCOMPARE(recorder.ends(), 1);
        QCOMPARE(s.Value(), 0);
        QVERIFY(seen->isEmpty());
    }

    void storedDesignLoadsWithoutChecks()
    {
        ReportRecorder recorder;
        PropertyBag bag;
        // The names are deliberately in mixed case and differ from those the slider writes, so
        // loading must find properties without regard to case. Orientation and the knob picture
        // are left out to show that missing entries take their defaults.
        bag.WriteProperty("railstyle", 99);
        bag.WriteProperty("MIN", 1);
        bag.WriteProperty("max", 50);
        bag.WriteProperty("value", 60); // above Max
        bag.WriteProperty("backcolor", 0x0078BFDE);
        bag.WriteProperty("enabled", false);
        bag.WriteProperty("RailPicture", railPicture());
        cpvSlider s;
        s.resize(18, 137);
        QStringList *seen = record(s);
        s.ReadProperties(bag);
        QVERIFY(recorder.reports().isEmpty());
        QVERIFY(seen->isEmpty());
        QCOMPARE(s.RailStyle(), 99);
        QCOMPARE(s.Min(), 1);
        QCOMPARE(s.Max(), 50);
        QCOMPARE(s.Value(), 60);
        // Loading sets OldValue together with Value and raises no events, so a host sees the
        // stored value as the starting point and not as a change.
        QCOMPARE(s.OldValue(), 60);
        QCOMPARE(s.Range(), 49);
        QCOMPARE(s.BackColor(), 0x0078BFDE);
        QVERIFY(!s.Enabled());
        QCOMPARE(s.Orientation(), 1);
        QCOMPARE(s.RailPicture().size(), QSize(18, 133));
        QCOMPARE(s.knobSize(), QSize(16, 16)); // the built-in knob
        // Both placement rules, whatever the orientation: beyond the top end here.
        QCOMPARE(s.knobPosition().y(), 121 - 121 * 59 / 49.0f);
        // The slider is 18 wide and the knob 16, leaving 2 pixels of sideways travel: 2 * 59 / 49
        // is about 2.41. Loading uses that rule even for a vertical slider, whereas the setters
        // centre the knob at left 1.
        QCOMPARE(s.knobPosition().x(), 2 * 59 / 49.0f);
    }

    void savingWritesOnlyWhatDiffersFromTheDefaults()
    {
        ReportRecorder recorder;
        // An untouched slider must write nothing at all; any name here means that the default used
        // for saving no longer matches the one a new slider has.
        cpvSlider fresh;
        PropertyBag empty;
        fresh.WriteProperties(empty);
        QVERIFY2(empty.names().isEmpty(), qPrintable(empty.names().join(',')));

        cpvSlider s;
        s.setBackColor(0x00112233);
        s.setEnabledFlag(false);
        QImage knob(12, 10, QImage::Format_ARGB32);
        knob.fill(Qt::red);
        s.setSliderIcon(knob);
        s.setOrientation(0);
        s.setRailPicture(railPicture());
        s.setRailStyle(99);
        s.setMax(60);
        s.setMin(2);
        s.setValue(9);
        PropertyBag bag;
        s.WriteProperties(bag);
        // The comparison includes the order of the names, so reordering the writes fails here.
        // Range isn't among them, as it is worked out from Min and Max on loading.
        QCOMPARE(bag.names(), (QStringList{"BackColor", "Enabled", "SliderIcon", "Orientation",
                                           "RailPicture", "RailStyle", "Min", "Max", "Value"}));

        cpvSlider back;
        back.ReadProperties(bag);
        QCOMPARE(back.BackColor(), 0x00112233);
        QVERIFY(!back.Enabled());
        // QImage equality covers format and size as well as pixels, so a picture must come back
        // from the bag in the format it went in with.
        QCOMPARE(back.SliderIcon(), knob);
        QCOMPARE(back.Orientation(), 0);
        QCOMPARE(back.RailPicture(), railPicture());
        QCOMPARE(back.RailStyle(), 99);
        QCOMPARE(back.Min(), 2);
        QCOMPARE(back.Max(), 60);
        QCOMPARE(back.Value(), 9);

        cpvSlider vertical;
        vertical.setValue(4);
        PropertyBag few;
        vertical.WriteProperties(few);
        QCOMPARE(few.names(), QStringList{"Value"});
        QVERIFY(recorder.reports().isEmpty());
    }

    void anotherOrientationIsStoredButNotLaidOut()
    {
        ReportRecorder recorder;
        cpvSlider s;
        s.resize(30, 100);
        s.setValue(4);
        const QPointF knob = s.knobPosition();
        // 0 is horizontal and 1 vertical; 2 has no layout of its own. The 30 pixel width therefore
        // stays as it is, and the later change from 4 to 6 updates the value without moving the
        // knob.
        s.setOrientation(2);
        QCOMPARE(s.Orientation(), 2);
        QCOMPARE(s.knobPosition(), knob);
        QCOMPARE(s.size(), QSize(30, 100));
        s.setValue(6);
        QCOMPARE(s.knobPosition(), knob);
        QVERIFY(recorder.reports().isEmpty());
    }

    void pictureRailLayoutAndPainting()
    {
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        // No size was set by the test, so it comes from the picture: 18 wide and 133 + 4 high. The
        // knob follows from it, with left (18 - 16) / 2 = 1 and top 137 - 16 = 121.
        QCOMPARE(s.size(), QSize(18, 137));
        QCOMPARE(s.knobPosition(), QPointF(1, 121));
        const QImage surface = s.surface();
        QCOMPARE(surface.size(), QSize(18, 137));
        // The lowest byte of the colour is red: 0x0078BFDE gives red 0xDE = 222, green 0xBF = 191
        // and blue 0x78 = 120. Column 0 is sampled because the knob covers columns 1 to 16 and
        // would hide the lower end of the rail.
        QCOMPARE(surface.pixelColor(0, 1), QColor(222, 191, 120)); // background above the rail
        QCOMPARE(surface.pixelColor(0, 2), QColor(10, 20, 30));    // the rail from (0, 2)
        QCOMPARE(surface.pixelColor(0, 134), QColor(10, 20, 30));
        QCOMPARE(surface.pixelColor(0, 135), QColor(222, 191, 120));
        // The built-in knob is opaque grey with a light top-left edge, at (1, 121).
        QCOMPARE(surface.pixelColor(8, 120), QColor(10, 20, 30));
        QCOMPARE(surface.pixelColor(1, 121), QColor(223, 223, 223));
        QVERIFY(recorder.reports().isEmpty());
    }

    void edgeRails_data()
    {
        QTest::addColumn<qint32>("style");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("style 0 is a sunken groove") << 0 << true;
        QTest::newRow("style 1 is a raised ridge") << 1 << true;
        QTest::newRow("style 2 is a thin sunken line") << 2 << true;
        QTest::newRow("style 3 is a thin raised line") << 3 << true;
        QTest::newRow("style 4 shows no rail") << 4 << false;
        QTest::newRow("style 7 shows no rail") << 7 << false;
        QTest::newRow("style 99 without a picture shows no rail") << 99 << false;
    }
    void edgeRails()
    {
        QFETCH(qint32, style);
        QFETCH(bool, drawn);
        ReportRecorder recorder;
        cpvSlider s;
        // A white background makes any rail pixel countable as a pixel that isn't white.
        s.setBackColor(0x00FFFFFF);
        s.setOrientation(0);
        s.resize(200, 30);
        s.setRailStyle(style);
        // The height of 30 is cut to the knob's 16, while the length is kept. The rail is inset by
        // 6 on each side, giving 194 = 200 - 6 and 10 = 16 - 6, and the rectangle is the same for
        // styles that draw nothing.
        QCOMPARE(s.size(), QSize(200, 16));
        QCOMPARE(s.RailRect(), (SliderRules::EdgeRect{6, 6, 194, 10}));
        // Rail pixels well away from the knob at the left end.
        int coloured = 0;
        // The comparison binds tighter than +=, so each pixel that isn't white adds 1. Starting at
        // column 40 leaves out the knob, which is 16 wide and sits at the left end for value 0.
        for (int y = 0; y < 16; ++y)
            for (int x = 40; x < 200; ++x)
                coloured += s.surface().pixelColor(x, y) != QColor(Qt::white);
        QCOMPARE(coloured > 0, drawn);
        if (drawn) {
            // Rows 5 and 10 must stay blank, so the rail's bottom edge of 10 is exclusive. One
            // coloured row out of 6 and 9 is enough, because a white highlight can't be told from
            // this background.
            QCOMPARE(s.surface().pixelColor(100, 5), QColor(Qt::white));
            QCOMPARE(s.surface().pixelColor(100, 10), QColor(Qt::white));
            QVERIFY(s.surface().pixelColor(100, 6) != QColor(Qt::white) ||
                    s.surface().pixelColor(100, 9) != QColor(Qt::white));
        }
        QVERIFY(recorder.reports().isEmpty());
    }

    void pressOnTheRailJumpsThePressOnTheKnobGrabs_data()
    {
        QTest::addColumn<QPointF>("pressAt");
        QTest::addColumn<QStringList>("pressEvents");
        QTest::addColumn<qint32>("valueAfterPress");
        QTest::addColumn<QPointF>("moveTo");
        QTest::addColumn<qint32>("valueAfterMove");
        // Knob at top 121: its centre jumps to y 60, top 52, value 28.94 rounded to 29.
        QTest::newRow("on the rail the knob's centre jumps to the pointer")
            << QPointF(9, 60) << QStringList{"ValueChanged", "MouseDown 0"} << 29 << QPointF(9, 60)
            << 29;
        // Grabbed 4 pixels below its top: moving to 100 puts the top at 96, value 11.12 to 11.
        QTest::newRow("on the knob nothing moves until the pointer does")
            << QPointF(9, 125) << QStringList{"MouseDown 0"} << 1 << QPointF(9, 100) << 11;
    }
    void pressOnTheRailJumpsThePressOnTheKnobGrabs()
    {
        QFETCH(QPointF, pressAt);
        QFETCH(QStringList, pressEvents);
        QFETCH(qint32, valueAfterPress);
        QFETCH(QPointF, moveTo);
        QFETCH(qint32, valueAfterMove);
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        QStringList *seen = record(s);
        press(s, pressAt);
        // Checked before the move so that only the press counts. On the rail the jump assigns its
        // value first, so a host handling MouseDown already reads 29.
        QCOMPARE(*seen, pressEvents);
        QCOMPARE(s.Value(), valueAfterPress);
        QVERIFY(s.Dragging());
        move(s, moveTo);
        QCOMPARE(s.Value(), valueAfterMove);
        // The knob rests on the exact position of its value.
        QCOMPARE(s.knobPosition().y(), float(121 - 121 * (valueAfterMove - 1) / 49.0));
        QVERIFY(recorder.reports().isEmpty());
    }

    void draggingPastTheEndsArrivesOnce()
    {
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        QStringList *seen = record(s);
        // 128 is 7 pixels below the knob top, so the first move asks for a top of -47, which is
        // held at 0 and gives value 50. The second asks for -97 and gives 50 again, and an
        // unchanged value raises nothing. The lower end works the same way at 121.
        press(s, QPointF(9, 128));
        move(s, QPointF(9, -40));
        move(s, QPointF(9, -90));
        QCOMPARE(s.Value(), 50);
        QCOMPARE(s.knobPosition().y(), 0.0);
        move(s, QPointF(9, 400));
        move(s, QPointF(9, 700));
        QCOMPARE(s.Value(), 1);
        QCOMPARE(s.knobPosition().y(), 121.0);
        QCOMPARE(*seen, (QStringList{"MouseDown 0", "ValueChanged", "ArrivedLast", "ValueChanged",
                                     "ArrivedFirst"}));
        QVERIFY(recorder.reports().isEmpty());
    }

    void movesThatKeepTheValuePaintNothing()
    {
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        press(s, QPointF(9, 128));
        // Read after the press, so a repaint caused by grabbing the knob isn't counted.
        const int refreshes = s.refreshCount();
        // One value step is 121 / 49, about 2.47 pixels. Moving up by one gives 1 + 49 / 121 =
        // 1.40, which rounds back to 1, while the later move to 110 is 18 pixels up, or 8.29, and
        // has to repaint.
        move(s, QPointF(9, 127)); // one pixel: still value 1
        move(s, QPointF(9, 128));
        QCOMPARE(s.Value(), 1);
        QCOMPARE(s.refreshCount(), refreshes);
        move(s, QPointF(9, 110));
        QVERIFY(s.refreshCount() > refreshes);
    }

    void releases_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Qt::MouseButton>("pressButton");
        QTest::addColumn<QPointF>("releaseAt");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("a left click on the rail drags, then raises Click and MouseUp")
            << true << Qt::LeftButton << QPointF(9, 60)
            << QStringList{"ValueChanged", "MouseDown 0", "Click", "MouseUp 0"};
        // x 40 is beyond the slider's width of 18. MouseUp belongs to the end of a drag wherever
        // the pointer is, but Click also needs the release to fall inside.
        QTest::newRow("a release outside after a drag raises MouseUp but not Click")
            << true << Qt::LeftButton << QPointF(40, 60)
            << QStringList{"ValueChanged", "MouseDown 0", "MouseUp 0"};
        // Click doesn't depend on a drag, while MouseDown and MouseUp do.
        QTest::newRow("a disabled slider never drags but still raises Click")
            << false << Qt::LeftButton << QPointF(9, 60) << QStringList{"Click"};
        QTest::newRow("a right click neither drags nor raises MouseDown or Click")
            << true << Qt::RightButton << QPointF(9, 60) << QStringList();
    }
    void releases()
    {
        QFETCH(bool, enabled);
        QFETCH(Qt::MouseButton, pressButton);
        QFETCH(QPointF, releaseAt);
        QFETCH(QStringList, events);
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        // Enabled is kept apart from QWidget::setEnabled: Qt holds mouse events back from a
        // disabled widget, and the Click expected of a disabled slider could then not be raised.
        s.setEnabledFlag(enabled);
        QStringList *seen = record(s);
        press(s, QPointF(9, 60), pressButton);
        release(s, releaseAt, pressButton);
        QCOMPARE(*seen, events);
        QVERIFY(!s.Dragging());
        QCOMPARE(s.Value(), enabled && pressButton == Qt::LeftButton ? 29 : 1);
    }

    void releaseOrderIsClickThenMouseUp()
    {
        cpvSlider s;
        makePaletteSlider(s);
        QStringList *seen = record(s);
        // Shift counts 1, Control 2 and Alt 4, so the press carries 1 + 2 = 3. The release carries
        // 4 because each event reports the modifiers held at that moment, not those of the press.
        press(s, QPointF(9, 128), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        release(s, QPointF(9, 128), Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(*seen, (QStringList{"MouseDown 3", "Click", "MouseUp 4"}));
    }

    void rightReleaseEndsALeftDrag()
    {
        cpvSlider s;
        makePaletteSlider(s);
        QStringList *seen = record(s);
        press(s, QPointF(9, 128));
        // The left button stays in the held state for both right-button events, as it is never
        // released. The second press must neither raise another MouseDown nor restart the drag.
        mouse(s, QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
              QPointF(9, 128));
        QCOMPARE(*seen, QStringList{"MouseDown 0"});
        mouse(s, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, QPointF(9, 128));
        // Letting go of any button ends the drag and raises MouseUp, yet there is no Click, which
        // belongs to the left button. The move that follows still reports the left button as held
        // and must be ignored.
        QCOMPARE(*seen, (QStringList{"MouseDown 0", "MouseUp 0"}));
        QVERIFY(!s.Dragging());
        move(s, QPointF(9, 20));
        QCOMPARE(s.Value(), 1);
    }

    void aDragOfAnotherOrientationAssignsZero()
    {
        ReportRecorder recorder;
        cpvSlider s;
        makePaletteSlider(s);
        // The palette slider is used because its Min is 1: the zero assigned by a drag is then out
        // of range and shows up as a report. With Min and value both at 0 it would pass unnoticed.
        s.setOrientation(2);
        const QPointF knob = s.knobPosition();
        press(s, QPointF(9, 60));
        move(s, QPointF(9, 30));
        QCOMPARE(s.knobPosition(), knob);
        // One report comes from the press on the rail and one from the move, since each assigns a
        // value of its own.
        QCOMPARE(recorder.briefs(), (QStringList{"Value:10:380", "Value:10:380"}));
    }
};

// QTEST_MAIN creates the application object that widgets need before any test runs. The include
// after it brings in the meta-object code, which is required because the Q_OBJECT class is defined
// in a source file and not in a header.
QTEST_MAIN(TestCpvSlider)
#include "tst_cpvslider.moc"
