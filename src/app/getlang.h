#pragma once

#include <QString>

namespace Allgemein {

// The text with number `id` in the language file of the current language (LangFiles[LangIndex],
// section "Lang", key `id` with at least four digits); "" when the file or the key is missing.
// The file is read at every call, so a change of LangIndex shows at the next lookup.
QString GetLang(qint16 id);

} // namespace Allgemein
