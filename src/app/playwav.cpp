#include "app/playwav.h"

#include "app/allgemein.h"
#include "base/procedure.h"
#include "platform/soundsupport.h"

#include <QFile>

namespace Allgemein {
namespace {

// The complete bytes of "WAV" resource `id`.
QByteArray soundResource(int id)
{
    QFile file(QStringLiteral(":/wav/%1.wav").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::resourceNotFound();
    return file.readAll();
}

} // namespace

void PlayWAV(int id)
{
    Procedure proc("Allgemein", "PlayWAV");
    proc.step(10, [&] { SoundBuffer = soundResource(id); });
    // The player's result is of no interest: a sound that cannot be played stays silent, and so
    // does every sound where the sound module cannot be had.
    proc.step(20, [&] { Sound::play(SoundBuffer); });
}

} // namespace Allgemein
