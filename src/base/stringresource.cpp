/*
 * Reads a numbered text from the Qt resources and trims its end.
 */
#include "base/stringresource.h"

#include "base/failure.h"

#include <QFile>

namespace StringResource {

QString load(int id)
{
    QFile file(QStringLiteral(":/string/%1.txt").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::resourceNotFound();
    return fromFile(file.readAll());
}

QString fromFile(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Takes off all closing line ends: "12\r\n\r\n" becomes "12".
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace StringResource
