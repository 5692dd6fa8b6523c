#include "lessons/filelistbox.h"

#include "base/failure.h"

#include <QDir>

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
