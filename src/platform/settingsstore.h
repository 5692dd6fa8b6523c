#pragma once

#include <QString>

// The per-user settings store: one INI file per application name,
// <config folder>/<app>/<app>.ini, with sections and "key=value" lines. Section and key names are
// matched without regard to case; a key is rewritten where it stands, in the spelling it has.
// Every write replaces the file as a whole through a temporary file, so a crash never leaves half
// a file. Failures throw Failure values (unreadable file, folder or file not writable).
namespace SettingsStore {

QString filePath(const QString &appName);

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue);
void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);

// Writes between beginBatch() and commitBatch() change the file once, at commitBatch(), which
// throws the failure of that one write (its writes stay held, so that it can be tried again).
// Shutdown writes a dozen keys; a large file is then written once, not a dozen times.
void beginBatch();
void commitBatch();

} // namespace SettingsStore
