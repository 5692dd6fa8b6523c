#include "lessons/filelistbox.h"

#include "base/failure.h"

#include <QDir>
#include <QFocusEvent>

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString &folder)
{
    m_folder = folder;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists()) {
        if (m_missingIsEmpty && !m_folder.isEmpty())
            return;
        throw Failure::pathNotFound();
    }
    // Name filters match without regard to case, as the file systems of the pictures' origin do.
    addItems(dir.entryList({m_pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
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
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}

QStringList FileListBox::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}
