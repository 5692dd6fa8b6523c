#pragma once

#include "base/failure.h"

#include <QString>

// The texts of the protocol buttons' message boxes, German and English, lines joined by CR LF.
namespace ProtocolMessages {

QString overwriteQuestion(const QString &path);
QString saved(const QString &path);
// The file could not be written, and the failure that says why.
QString notWritten(const QString &path, const Failure &why);
QString mailNotice();
QString noPrinter();
QString printFailed();

} // namespace ProtocolMessages
