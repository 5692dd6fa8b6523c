/*
 * Settles which pen mode applies: the command line's text outranks the stored option, and either
 * goes through the same parser.
 */
#include "drawing/penmode.h"

#include "app/commandline.h"
#include "app/config.h"
#include "base/failure.h"

namespace PenModes {

std::optional<PenMode> fromText(const QString &text)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("held"))
        return PenMode::Held;
    if (name == QLatin1String("sticky"))
        return PenMode::Sticky;
    if (name == QLatin1String("keys"))
        return PenMode::Keys;
    return std::nullopt;
}

PenMode chosen()
{
    const QString text = CommandLine::options().pen.value_or(
        Allgemein::GetOption(QStringLiteral("Pen"), QStringLiteral("held")));
    const std::optional<PenMode> mode = fromText(text);
    // An unknown or empty command-line text fails here too; it does not fall back to the setting.
    if (!mode)
        throw Failure::invalidPropertyValue();
    return *mode;
}

} // namespace PenModes
