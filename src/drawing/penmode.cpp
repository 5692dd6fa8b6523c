#include "drawing/penmode.h"

#include "app/config.h"
#include "base/failure.h"

namespace PenModes {

namespace {
std::optional<QString> &commandLineChoice()
{
    static std::optional<QString> choice;
    return choice;
}
} // namespace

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

void takeCommandLine(const QStringList &arguments)
{
    const QString option = QStringLiteral("--pen");
    commandLineChoice().reset();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            commandLineChoice() = arguments[i].mid(option.size() + 1);
        else if (arguments[i] == option && i + 1 < arguments.size())
            commandLineChoice() = arguments[++i];
    }
}

PenMode chosen()
{
    const QString text = commandLineChoice().value_or(
        Allgemein::GetOption(QStringLiteral("Pen"), QStringLiteral("held")));
    const std::optional<PenMode> mode = fromText(text);
    if (!mode)
        throw Failure::invalidPropertyValue();
    return *mode;
}

} // namespace PenModes
