/*
 * Keeps a control's stored design as an ordered list of named values, and converts such values to
 * numbers, flags and pictures. Lookups walk the list from the front; because WriteProperty removes
 * an old entry before it adds the new one, a name occurs at most once. The conversions stand apart
 * from the list and throw a Failure for a value they cannot use.
 */
#include "controls/propertybag.h"

#include "base/failure.h"

#include <QImage>
#include <QStringList>
#include <limits>

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    for (const Entry &e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.value;
    }
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // The new value is appended below, so a rewritten entry moves to the end and takes the
            // latest spelling of its name.
            m_entries.removeAt(i);
            break;
        }
    }
    // Tested only after the removal: writing the default must also erase an earlier value, or
    // ReadProperty would go on returning it.
    if (value == defaultValue)
        return;
    m_entries.append({name, value});
}

bool PropertyBag::contains(const QString &name) const
{
    for (const Entry &e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.name;
    return out;
}

qint32 bagInt32(const QVariant &value)
{
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok || value.typeId() == QMetaType::QImage)
        throw Failure::typeMismatch();
    // The 64-bit step lets 2147483648 arrive here intact and be reported as an overflow.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw Failure::overflow();
    return qint32(v);
}

bool bagBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Any number but 0 counts as true, so -1 does too.
    return bagInt32(value) != 0;
}

QImage bagPicture(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.typeId() == QMetaType::QByteArray) {
        QImage image;
        if (!image.loadFromData(value.toByteArray()))
            throw Failure::invalidPicture();
        return image;
    }
    throw Failure::typeMismatch();
}
