/*
 * Makes and checks the stored form of a PIN. hashPin() draws a salt and runs stretched();
 * pinMatches() gets salt and rounds from the stored text through split() and repeats the
 * computation on the PIN given. A change to the order or encoding in stretched() therefore makes
 * existing hashes stop matching.
 */
#include "app/endpin.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace EndPin {

namespace {

// Enough rounds that trying every PIN of a stolen file takes long, few enough that a check
// stays well under a tenth of a second.
constexpr int kRounds = 20000;
// Caps the work a stored text can ask for, since pinMatches() runs as many rounds as it names.
constexpr int kMaxRounds = 1000000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QLatin1String kKind("sha256");

QByteArray stretched(const QByteArray &salt, const QString &pin, int rounds)
{
    const QByteArray secret = pin.toUtf8();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(secret);
    QByteArray value = hash.result();
    // Starts at 1 because the hash above is the first round; with rounds at 1 the loop is skipped.
    for (int i = 1; i < rounds; ++i) {
        hash.reset();
        hash.addData(value);
        hash.addData(salt);
        hash.addData(secret);
        value = hash.result();
    }
    return value;
}

struct Parts
{
    int rounds = 0;
    QByteArray salt, hash;
};

bool isHex(const QString &text, qsizetype bytes)
{
    if (text.size() != 2 * bytes)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

bool split(const QString &stored, Parts *parts)
{
    const QStringList fields = stored.trimmed().split(u'$');
    if (fields.size() != 4 || fields[0] != kKind)
        return false;
    bool ok = false;
    const int rounds = fields[1].toInt(&ok);
    // fromHex() would silently skip a stray character, so digits and length are checked before it:
    // 32 digits for the salt, 64 for the hash.
    if (!ok || rounds < 1 || rounds > kMaxRounds || !isHex(fields[2], kSaltBytes) ||
        !isHex(fields[3], kHashBytes))
        return false;
    *parts = {rounds, QByteArray::fromHex(fields[2].toLatin1()),
              QByteArray::fromHex(fields[3].toLatin1())};
    return true;
}

} // namespace

QString hashPin(const QString &pin)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the whole salt: 16 / 4 = 4 words. A size that is no multiple of 4 would leave bytes
    // unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    return kKind + QLatin1Char('$') + QString::number(kRounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(stretched(salt, pin, kRounds).toHex());
}

bool isPinHash(const QString &stored)
{
    Parts parts;
    return split(stored, &parts);
}

bool pinMatches(const QString &pin, const QString &stored)
{
    Parts parts;
    if (!split(stored, &parts))
        return false;
    // Uses the stored rounds, not kRounds, so a hash made with another count can still match.
    const QByteArray given = stretched(parts.salt, pin, parts.rounds);
    // Every byte is looked at, so that the time says nothing of how much of the hash matched.
    unsigned difference = 0;
    for (int i = 0; i < kHashBytes; ++i)
        difference |= unsigned(quint8(given[i]) ^ quint8(parts.hash[i]));
    return difference == 0;
}

} // namespace EndPin
