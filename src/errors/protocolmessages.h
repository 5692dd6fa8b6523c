#pragma once

#include <QString>

// The texts of the protocol buttons' message boxes, German and English, lines joined by CR LF.
namespace ProtocolMessages {

QString overwriteQuestion(const QString &path);
QString saved(const QString &path);
QString notWritten(const QString &path);
QString mailNotice();
QString noPrinter();
QString printFailed();

} // namespace ProtocolMessages
