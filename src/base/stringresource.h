#pragma once

#include <QByteArray>
#include <QString>

// The program's string resources (":/string/<id>.txt"): 100 the highest lesson number, 102 the
// edition mark.
namespace StringResource {

// The text of string resource `id` as it is stored; throws Failure::resourceNotFound() when the
// program has no such resource.
QString load(int id);

// The text of a resource file's bytes (UTF-8): as stored, but for the line end that closes the
// file, which is no part of the string.
QString fromFile(const QByteArray &bytes);

} // namespace StringResource
