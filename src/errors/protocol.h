#pragma once

#include "platform/osversion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

// What the error dialog shows when a protocol is composed: captions as they stand on screen.
struct ProtocolTexts
{
    QString progInfoCaption;       // caption of the program-information frame
    QString progInfo;              // the program-information line
    QString errorCaption;          // caption of the error-description frame
    std::array<QString, 4> titles; // "Fehler-Nr / error :", "Modul:", ...
    std::array<QString, 4> values; // number and description, module, procedure, line
};

// The system facts written into a protocol: the version query's record and the name shown for a
// platform that is none of the three Windows ones.
struct SystemFacts
{
    OsVersionInfo version;
    QString otherPlatformName;

    static SystemFacts current();
};

// The error protocol of one report: 18 lines, each ended by CR LF. Dates are month-day-year and
// times hours:minutes:seconds whatever the user's regional settings.
QString BuildProtocol(const ProtocolTexts &texts, const QDateTime &now, const SystemFacts &system);

// The part of s before its first NUL; the empty text if s holds no NUL.
QString LPSTRToVBString(const QString &s);

// The printer lines of a protocol: each protocol line broken at blanks so that no more than 73
// characters of words stand on a printed line; continuation lines start with 20 blanks, a word is
// never split, and an empty line prints as one blank.
QStringList printerLines(const QString &protocol);
