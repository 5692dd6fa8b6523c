#pragma once

#include <QListWidget>

// A list of the files of one folder whose names match a pattern, read when the folder is set and
// again on refresh. Only the user chooses an entry, by a click or by moving in the list with the
// keys; getting the focus chooses none.
class FileListBox final : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Throws Failure::pathNotFound() when the folder does not exist; the list is then empty.
    void setPath(const QString &folder);
    // Reads the folder again; false, and an empty list, when it does not exist. Throws nothing,
    // so that it can be called from anywhere.
    bool refresh();
    // A missing folder gives an empty list instead of the failure (a folder made later).
    void setMissingIsEmpty(bool empty) { m_missingIsEmpty = empty; }

    QString path() const { return m_folder; }
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    QString fileName() const; // the selected name, "" when none is selected
    QStringList fileNames() const;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_folder;
    QString m_pattern = QStringLiteral("*");
    bool m_missingIsEmpty = false;
};
