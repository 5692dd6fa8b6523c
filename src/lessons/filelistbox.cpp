#include "lessons/filelistbox.h"

#include "base/failure.h"
#include "platform/outsidefile.h"

#include <QDir>
#include <QFocusEvent>

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString &folder)
{
    m_folder = folder;
    if (!refresh())
        throw Failure::pathNotFound();
}

bool FileListBox::refresh()
{
    clear();
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists())
        return m_missingIsEmpty && !m_folder.isEmpty();
    // Each item shows the name as it reads and keeps it byte for byte, also one that is not
    // UTF-8, so that the file it names can be opened.
    for (const QString &name : OutsideFile::fileNames(m_folder, m_pattern)) {
        auto *entry = new QListWidgetItem(OutsideFile::displayName(name), this);
        entry->setData(Qt::UserRole, name);
    }
    return true;
}

void FileListBox::focusInEvent(QFocusEvent *event)
{
    // An item view makes its first entry current when it gets the focus other than by the mouse,
    // as when its window becomes active, and that would choose a drawing nobody chose. Taken as
    // focus by the mouse, it leaves the list without a current entry; the first key that moves
    // in the list then goes to the first entry.
    QFocusEvent byMouse(event->type(), Qt::MouseFocusReason);
    QListWidget::focusInEvent(&byMouse);
}

QString FileListBox::fileName() const
{
    // The entry that shows as chosen, not the current one: Ctrl+click takes the highlight away
    // and leaves the entry current.
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->data(Qt::UserRole).toString();
}

QStringList FileListBox::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->data(Qt::UserRole).toString();
    return names;
}
