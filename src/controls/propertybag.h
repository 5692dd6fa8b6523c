#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The stored design of a control: named entries in the order they were written. Names match
// without regard to case; a missing entry reads as the default it is asked with, and an entry
// equal to its default is not written.
class PropertyBag
{
public:
    struct Entry
    {
        QString name;
        QVariant value;
    };

    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    void WriteProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue = {});

    bool contains(const QString &name) const;
    const QList<Entry> &entries() const { return m_entries; }
    QStringList names() const; // in the order written

private:
    QList<Entry> m_entries;
};

// The entries' values as the slider's numbers, flags and pictures; a value of another kind
// throws Failure::typeMismatch().
qint32 bagInt32(const QVariant &value);
bool bagBool(const QVariant &value);
class QImage;
QImage bagPicture(const QVariant &value);
