#pragma once

#include <QString>

namespace Allgemein {

// The program's options between runs, section "Optionen" of the store "Malvora V".
void LoadConfig(); // "Sound", "Image", "Width", "Color", "PSize", "CShow", "Gitter", in this order
void SaveConfig(); // "Sound", "Width", "Image", "Color", "PSize", "CShow", "Gitter", in this order

// One key of section "Optionen", read with a default and written as text.
QString GetOption(const QString &key, const QString &defaultValue);
void SaveOption(const QString &key, const QString &value);

} // namespace Allgemein
