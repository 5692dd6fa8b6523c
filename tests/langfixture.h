#pragma once

#include "app/allgemein.h"
#include "app/langtable.h"

#include <QFile>
#include <QString>
#include <initializer_list>

// Language files whose every text names its language and number ("en 130"), so that a text
// shown under the wrong number or from the wrong file is seen at once. Written into `folder`,
// and LangFiles points at them.
namespace LangFixture {

inline constexpr const auto &kIds = TextId::kAll;

inline QString text(int language, qint16 id)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(LangTable::find(language)->code)).arg(id);
}

inline bool install(const QString &folder)
{
    Allgemein::LangFiles = LangTable::filesIn(folder);
    for (const LangTable::Language &language : LangTable::kLanguages) {
        QByteArray content = "[Lang]\r\n";
        for (qint16 id : kIds)
            content += QStringLiteral("%1=%2\r\n")
                           .arg(id, 4, 10, QLatin1Char('0'))
                           .arg(text(language.index, id))
                           .toLatin1();
        QFile f(Allgemein::LangFiles[std::size_t(language.index)]);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return false;
    }
    return true;
}

// The language files as the program ships them, from the source tree's resources/lang.
inline void useShippedFiles()
{
    Allgemein::LangFiles = LangTable::filesIn(qEnvironmentVariable("MALVORA_SOURCE_DIR") +
                                              QStringLiteral("/resources/lang"));
}

} // namespace LangFixture
