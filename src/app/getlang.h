#pragma once

#include <QString>
#include <functional>

class Procedure;

namespace Allgemein {

// The text with number `id` in the language file of the current language (LangFiles[LangIndex],
// section "Lang", key `id` with at least four digits); "" when the file or the key is missing.
// The file is read at every call, so a change of LangIndex shows at the next lookup.
QString GetLang(qint16 id);

// The statements of a click on a language flag, in the procedure of the window that shows the
// flags: nothing when `index` is the language already; else LangIndex takes it (statement
// `firstLine`), it is stored as "Sprache" (firstLine + 10) and the window puts its texts in
// place with `sprache` (firstLine + 20).
void chooseLanguage(Procedure &proc, int index, int firstLine,
                    const std::function<void()> &sprache);

} // namespace Allgemein
