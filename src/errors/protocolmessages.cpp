/*
 * Composes the message box texts that ErrPtnr shows when a protocol is saved, mailed or cannot be
 * printed. Each function returns one finished text, the German part before the English, and keeps
 * no state. The box shows them as plain text and sets its width by the longest line, so line
 * breaks belong here and markup would appear as written.
 */
#include "errors/protocolmessages.h"

#include <QStringList>

namespace ProtocolMessages {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString overwriteQuestion(const QString &path)
{
    // The path is joined with +, not put in with arg(), so a "%1" in a folder name stays as it is.
    return QStringLiteral("Vorhandene Datei '") + path + QStringLiteral("' überschreiben?") +
           kCrLf + QStringLiteral("Overwrite file '") + path + QStringLiteral("' ?");
}

QString saved(const QString &path)
{
    return QStringLiteral("Das Fehlerprotokoll wurde in die Datei '") + path +
           QStringLiteral("' geschrieben!") + kCrLf +
           QStringLiteral("Error protocoll was written to file '") + path + QStringLiteral("'!");
}

QString notWritten(const QString &path, const Failure &why)
{
    // Both languages share this ending, full stop included: number 70 with "Permission denied"
    // gives ": 70 (Permission denied)." after each sentence.
    const QString reason = QStringLiteral(": ") + QString::number(why.number) +
                           QStringLiteral(" (") + why.description + QStringLiteral(").");
    return QStringLiteral("Die Datei '") + path +
           QStringLiteral("' konnte nicht geschrieben werden") + reason + kCrLf +
           QStringLiteral("The file '") + path + QStringLiteral("' could not be written") + reason;
}

QString mailNotice()
{
    // Each entry is one line of the box, and an empty QString becomes a blank line once joined; a
    // longer entry widens the whole box.
    return QStringList{
        QStringLiteral("Es wird jetzt Ihr Standard-Email-Programm aufgerufen. Die "
                       "Fehlerbeschreibung sowie das Fehlerprotokoll"),
        QStringLiteral("wurden zu Ihrer Bequemlichkeit in die Zwischenablage kopiert."),
        QString(),
        QStringLiteral("Bitte fügen Sie den Inhalt der Zwischenablage in Ihre Email ein, indem "
                       "Sie in Ihrem Email-Programm"),
        QStringLiteral("die Tasten [Strg] und [Einfg] gleichzeitig betätigen. Alternativ können "
                       "Sie den Inhalt in die EMail"),
        QStringLiteral("einfügen, indem Sie den Befehl 'Einfügen' aus dem Menü 'Bearbeiten' "
                       "ausführen."),
        QString(),
        QString(),
        QStringLiteral("Your email application will be started. The error description will be "
                       "copied to the clipboard."),
        QString(),
        QStringLiteral("Please insert the contents of the clipboard into the message body by "
                       "using Ctrl + V or "),
        QStringLiteral("use the menu or toolbar command of your email program. "),
    }
        .join(kCrLf);
}

QString noPrinter()
{
    return QStringLiteral("Es ist kein Drucker eingerichtet. Das Fehlerprotokoll wurde nicht "
                          "gedruckt.") +
           kCrLf + QStringLiteral("No printer is set up. The error protocol was not printed.");
}

QString printFailed()
{
    // Names no cause, because the Failed outcome behind it also stands for print support that is
    // not there at all.
    return QStringLiteral("Das Fehlerprotokoll konnte nicht gedruckt werden.") + kCrLf +
           QStringLiteral("The error protocol could not be printed.");
}

} // namespace ProtocolMessages
