#pragma once

#include "platform/wholefile.h"

#include <QByteArray>
#include <QString>

// The protocol files in the program's folder (for a shared copy the user's), named after the
// program file: ".EPT", appended at every report, and ".ERR", written when the user saves. Both
// hold Windows-1252 text.
namespace ProtocolFiles {

// The folder of the protocol files: ProgramFolders::writeFolder, asked at every use.
QString folder();

// The folder, a separator unless the folder ends in one, the program file's name without its
// extension, then `extension` (".EPT", ".ERR").
QString path(const QString &extension);

QByteArray encode(const QString &text);

// Appends text to the file, creating it if missing. What the file held stays whole: when the
// text cannot be written completely, the file is cut back to its old length. A link, a pipe or
// anything else that is no regular file of that name is never opened.
WholeFile::Outcome append(const QString &path, const QString &text);

// Creates or replaces the file with text; a failed write leaves the old file as it was, and a
// link of that name is neither followed nor replaced.
WholeFile::Outcome replace(const QString &path, const QString &text);

} // namespace ProtocolFiles
