#include "platform/profilereader.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using Platform::readProfileString;

class TestProfileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lookup_data();
    void lookup();
    void valueCutToBufferSize_data();
    void valueCutToBufferSize();
    void defaultWhenNothingIsFound_data();
    void defaultWhenNothingIsFound();
    void windows1252Bytes_data();
    void windows1252Bytes();
    void decodesAll256Bytes();
    void encodeRoundTripsEveryByte();
    void encodeRejectsWhatTheCodePageCannotHold();
    void readsTheFileAfreshAtEveryCall();

private:
    QString writeFixture(const QByteArray &bytes);

    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestProfileReader::writeFixture(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(m_files++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void TestProfileReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Each row: the whole file, the names asked for, and what must come back (default "DEF").
void TestProfileReader::lookup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray basic = "[Lang]\r\n0100=Malvora\r\n0114=Wirklich?\r\n";
    QTest::newRow("plain key in plain section") << basic << "Lang"
                                                << "0100"
                                                << "Malvora";
    QTest::newRow("second key") << basic << "Lang"
                                << "0114"
                                << "Wirklich?";
    QTest::newRow("section asked in other case") << basic << "LANG"
                                                 << "0100"
                                                 << "Malvora";
    QTest::newRow("key written in other case") << QByteArray("[Lang]\nKeY=v\n") << "Lang"
                                               << "kEy"
                                               << "v";
    QTest::newRow("section written in other case") << QByteArray("[lAnG]\nk=v\n") << "Lang"
                                                   << "k"
                                                   << "v";
    QTest::newRow("accented section name matches across case")
        << QByteArray("[\xc4rger]\nk=v\n") << QString::fromUtf8("ärger") << "k"
        << "v";
    QTest::newRow("accented key matches across case") << QByteArray("[s]\n\xdc"
                                                                    "ber=v\n")
                                                      << "s" << QString::fromUtf8("über") << "v";
    QTest::newRow("letters outside Latin-1 match across case (S caron, OE, Z caron, Y diaeresis)")
        << QByteArray("[s]\n\x8a\x8c\x8e\x9f=v\n") << "s" << QString::fromUtf8("šœžÿ") << "v";
    QTest::newRow("sharp s is not a capital of anything") << QByteArray("[s]\nstra\xdf"
                                                                        "e=v\n")
                                                          << "s"
                                                          << "STRASSE"
                                                          << "DEF";
    QTest::newRow("multiplication sign is no capital of the division sign")
        << QByteArray("[s]\n\xd7=v\n") << "s" << QString::fromUtf8("÷") << "DEF";

    QTest::newRow("blanks around the value removed")
        << QByteArray("[s]\nk=  \t value with  inner  blanks \t \n") << "s"
        << "k"
        << "value with  inner  blanks";
    QTest::newRow("blanks around the key ignored") << QByteArray("[s]\n \t k \t=v\n") << "s"
                                                   << "k"
                                                   << "v";
    QTest::newRow("blanks around and inside the section header")
        << QByteArray("  [ s ]  \nk=v\n") << "s"
        << "k"
        << "v";
    QTest::newRow("empty value is found, not the default") << QByteArray("[s]\nk=\n") << "s"
                                                           << "k"
                                                           << "";
    QTest::newRow("value of blanks only is empty") << QByteArray("[s]\nk=   \n") << "s"
                                                   << "k"
                                                   << "";
    QTest::newRow("only the first equals sign splits") << QByteArray("[s]\nk=a=b\n") << "s"
                                                       << "k"
                                                       << "a=b";

    QTest::newRow("double quotes removed") << QByteArray("[s]\nk=\"quoted\"\n") << "s"
                                           << "k"
                                           << "quoted";
    QTest::newRow("single quotes removed") << QByteArray("[s]\nk='quoted'\n") << "s"
                                           << "k"
                                           << "quoted";
    QTest::newRow("quotes keep the blanks inside them")
        << QByteArray("[s]\nk=  \" a b \"  \n") << "s"
        << "k"
        << " a b ";
    QTest::newRow("only one pair of quotes removed") << QByteArray("[s]\nk=\"\"twice\"\"\n") << "s"
                                                     << "k"
                                                     << "\"twice\"";
    QTest::newRow("unmatched quote kinds stay") << QByteArray("[s]\nk=\"mixed'\n") << "s"
                                                << "k"
                                                << "\"mixed'";
    QTest::newRow("opening quote alone stays") << QByteArray("[s]\nk=\"open\n") << "s"
                                               << "k"
                                               << "\"open";
    QTest::newRow("closing quote alone stays") << QByteArray("[s]\nk=close\"\n") << "s"
                                               << "k"
                                               << "close\"";
    QTest::newRow("a lone quote stays") << QByteArray("[s]\nk=\"\n") << "s"
                                        << "k"
                                        << "\"";
    QTest::newRow("a pair of quotes is the empty value") << QByteArray("[s]\nk=\"\"\n") << "s"
                                                         << "k"
                                                         << "";
    QTest::newRow("quotes inside the value stay") << QByteArray("[s]\nk=say \"hi\" now\n") << "s"
                                                  << "k"
                                                  << "say \"hi\" now";

    QTest::newRow("comment line ignored") << QByteArray("[s]\n;k=commented\nk=real\n") << "s"
                                          << "k"
                                          << "real";
    QTest::newRow("indented comment line ignored") << QByteArray("[s]\n  ;k=commented\n") << "s"
                                                   << "k"
                                                   << "DEF";
    QTest::newRow("comment before the section") << QByteArray("; Deutsch\r\n[s]\r\nk=v\r\n") << "s"
                                                << "k"
                                                << "v";
    QTest::newRow("semicolon inside a value is no comment") << QByteArray("[s]\nk=a;b\n") << "s"
                                                            << "k"
                                                            << "a;b";
    QTest::newRow("line without equals sign ignored") << QByteArray("[s]\nk\nk=v\n") << "s"
                                                      << "k"
                                                      << "v";

    QTest::newRow("CR LF line ends leave no CR in the value")
        << QByteArray("[s]\r\nk=v\r\nx=y\r\n") << "s"
        << "k"
        << "v";
    QTest::newRow("LF line ends") << QByteArray("[s]\nk=v\nx=y\n") << "s"
                                  << "x"
                                  << "y";
    QTest::newRow("mixed line ends") << QByteArray("[s]\r\nk=v\nx=y\r\n") << "s"
                                     << "x"
                                     << "y";
    QTest::newRow("last line without line end") << QByteArray("[s]\r\nk=last") << "s"
                                                << "k"
                                                << "last";
    QTest::newRow("quotes before CR LF removed") << QByteArray("[s]\r\nk=\"v\"\r\n") << "s"
                                                 << "k"
                                                 << "v";

    QTest::newRow("first of two equal keys wins") << QByteArray("[s]\nk=first\nK=second\n") << "s"
                                                  << "k"
                                                  << "first";
    QTest::newRow("key of another section not taken")
        << QByteArray("[a]\nk=in a\n[b]\nk=in b\n") << "b"
        << "k"
        << "in b";
    QTest::newRow("key before any section belongs to none")
        << QByteArray("k=loose\n[s]\nx=y\n") << "s"
        << "k"
        << "DEF";
    QTest::newRow("duplicate section: the first one's key wins")
        << QByteArray("[s]\nk=first\n[t]\n[S]\nk=second\n") << "s"
        << "k"
        << "first";
    QTest::newRow("duplicate section: keys of the later one are not seen")
        << QByteArray("[s]\na=1\n[s]\nk=later\n") << "s"
        << "k"
        << "DEF";
    QTest::newRow("header without closing bracket still ends the section above")
        << QByteArray("[s]\na=1\n[broken\nk=v\n") << "s"
        << "k"
        << "DEF";
    QTest::newRow("header without closing bracket names a section")
        << QByteArray("[broken\nk=v\n") << "broken"
        << "k"
        << "v";
    QTest::newRow("text after the closing bracket ignored")
        << QByteArray("[s] trailing\nk=v\n") << "s"
        << "k"
        << "v";
    QTest::newRow("prefix of a key does not match")
        << QByteArray("[s]\n01000=long\n0100=short\n") << "s"
        << "0100"
        << "short";
    QTest::newRow("prefix of a section does not match")
        << QByteArray("[Language]\nk=no\n[Lang]\nk=yes\n") << "Lang"
        << "k"
        << "yes";
}

void TestProfileReader::lookup()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(readProfileString(section, key, QStringLiteral("DEF"), writeFixture(file)), expected);
}

void TestProfileReader::valueCutToBufferSize_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("expected");

    const QByteArray digits300 = QByteArray("0123456789").repeated(30);
    QTest::newRow("300 characters cut to 254") << digits300 << 255 << QString(digits300.left(254));
    QTest::newRow("254 characters kept whole")
        << digits300.left(254) << 255 << QString(digits300.left(254));
    QTest::newRow("255 characters lose one")
        << digits300.left(255) << 255 << QString(digits300.left(254));
    QTest::newRow("quotes removed before the cut")
        << QByteArray("\"" + digits300 + "\"") << 255 << QString(digits300.left(254));
    QTest::newRow("cut counts characters, not UTF-16 surprises")
        << QByteArray(300, '\xe4') << 255 << QString(254, QChar(0xE4));
    QTest::newRow("small buffer") << QByteArray("abcdef") << 4 << "abc";
    QTest::newRow("buffer of one holds only the terminator") << QByteArray("abc") << 1 << "";
    QTest::newRow("buffer of zero") << QByteArray("abc") << 0 << "";
}

void TestProfileReader::valueCutToBufferSize()
{
    QFETCH(QByteArray, value);
    QFETCH(int, bufferSize);
    QFETCH(QString, expected);
    const QString path = writeFixture("[s]\r\nk=" + value + "\r\n");
    const QString result = readProfileString("s", "k", "DEF", path, bufferSize);
    QCOMPARE(result.size(), expected.size());
    QCOMPARE(result, expected);
}

void TestProfileReader::defaultWhenNothingIsFound_data()
{
    QTest::addColumn<QString>("fileName"); // relative to the fixture folder; "" for none
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing file") << "absent.lng"
                                  << "s"
                                  << "k"
                                  << "DEF"
                                  << "DEF";
    QTest::newRow("empty file name") << ""
                                     << "s"
                                     << "k"
                                     << "DEF"
                                     << "DEF";
    QTest::newRow("a folder instead of a file") << "."
                                                << "s"
                                                << "k"
                                                << "DEF"
                                                << "DEF";
    QTest::newRow("missing section") << "good"
                                     << "other"
                                     << "k"
                                     << "DEF"
                                     << "DEF";
    QTest::newRow("missing key") << "good"
                                 << "s"
                                 << "nokey"
                                 << "DEF"
                                 << "DEF";
    QTest::newRow("empty section name") << "good"
                                        << ""
                                        << "k"
                                        << "DEF"
                                        << "DEF";
    QTest::newRow("empty key name") << "good"
                                    << "s"
                                    << ""
                                    << "DEF"
                                    << "DEF";
    QTest::newRow("key that the code page cannot spell does not match a question mark")
        << "good"
        << "s" << QString::fromUtf8("\u4e2d") << "DEF"
        << "DEF";
    QTest::newRow("default of blanks gives the empty string") << "absent.lng"
                                                              << "s"
                                                              << "k" << QString(255, u' ') << "";
    QTest::newRow("trailing blanks of the default dropped, leading kept") << "absent.lng"
                                                                          << "s"
                                                                          << "k"
                                                                          << "  d \t "
                                                                          << "  d";
    QTest::newRow("default longer than the buffer is cut")
        << "absent.lng"
        << "s"
        << "k" << QString(300, u'x') << QString(254, u'x');
}

void TestProfileReader::defaultWhenNothingIsFound()
{
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QString path;
    if (fileName == "good")
        path = writeFixture("[s]\r\nk=found\r\n?=question mark\r\n");
    else if (!fileName.isEmpty())
        path = m_dir.filePath(fileName);
    QCOMPARE(readProfileString(section, key, defaultValue, path), expected);
}

void TestProfileReader::windows1252Bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0x80 is the euro sign") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::newRow("0xE4 is a with diaeresis") << QByteArray("\xe4") << QString::fromUtf8("ä");
    QTest::newRow("German letters")
        << QByteArray("\xc4\xd6\xdc\xe4\xf6\xfc\xdf") << QString::fromUtf8("ÄÖÜäöüß");
    QTest::newRow("Swedish letters") << QByteArray("\xc5\xe5") << QString::fromUtf8("Åå");
    QTest::newRow("Spanish marks") << QByteArray("\xbf\xa1\xf1") << QString::fromUtf8("¿¡ñ");
    QTest::newRow("French ligature") << QByteArray("\x9c\x8c\xe7") << QString::fromUtf8("œŒç");
    QTest::newRow("typographic quotes and dashes")
        << QByteArray("\x84\x93\x94\x96\x97\x85") << QString::fromUtf8("„“”–—…");
    QTest::newRow("undefined bytes become controls of the same code")
        << QByteArray("\x81\x8d\x8f\x90\x9d")
        << QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d");
    QTest::newRow("no-break space is no blank")
        << QByteArray("\xa0x\xa0") << QString::fromUtf8("\u00a0x\u00a0");
}

void TestProfileReader::windows1252Bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = writeFixture("[s]\r\nk=" + bytes + "\r\n");
    QCOMPARE(readProfileString("s", "k", "DEF", path), expected);
}

void TestProfileReader::decodesAll256Bytes()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = Platform::decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        const char16_t c = text.at(b).unicode();
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(int(c), b); // Latin-1 outside 0x80..0x9F
        else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            QCOMPARE(int(c), b);
        else
            QVERIFY2(c > 0xFF, qPrintable(QString::number(b, 16))); // a real character
    }
    // Spot checks against the published table.
    QCOMPARE(int(text.at(0x8A).unicode()), 0x0160);
    QCOMPARE(int(text.at(0x99).unicode()), 0x2122);
    QCOMPARE(int(text.at(0x9F).unicode()), 0x0178);
    // Qt's own codec, where it knows a byte, agrees.
    QStringDecoder qtDecoder("windows-1252");
    if (qtDecoder.isValid()) {
        for (int b = 0; b < 256; ++b) {
            const QString one = qtDecoder.decode(QByteArray(1, char(b)));
            if (one.size() == 1 && one.at(0) != QChar::ReplacementCharacter)
                QCOMPARE(text.at(b), one.at(0));
        }
    }
}

void TestProfileReader::encodeRoundTripsEveryByte()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    bool ok = false;
    QCOMPARE(Platform::encodeWindows1252(Platform::decodeWindows1252(all), &ok), all);
    QVERIFY(ok);
}

void TestProfileReader::encodeRejectsWhatTheCodePageCannotHold()
{
    bool ok = true;
    const QByteArray bytes = Platform::encodeWindows1252(QString::fromUtf8("a\u0101b"), &ok);
    QVERIFY(!ok);
    QCOMPARE(bytes.size(), 3);
}

void TestProfileReader::readsTheFileAfreshAtEveryCall()
{
    const QString path = writeFixture("[s]\r\nk=before\r\n");
    QCOMPARE(readProfileString("s", "k", "DEF", path), QStringLiteral("before"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[s]\r\nk=after\r\n");
    }
    QCOMPARE(readProfileString("s", "k", "DEF", path), QStringLiteral("after"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(readProfileString("s", "k", "DEF", path), QStringLiteral("DEF"));
}

QTEST_GUILESS_MAIN(TestProfileReader)
#include "tst_profilereader.moc"
