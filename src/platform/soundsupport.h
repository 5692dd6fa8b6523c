#pragma once

#include "platform/modules.h"

#include <QByteArray>

// What the program asks of its sound player, in a module of its own (malvorasound.so) that is
// loaded at the first sound: Qt Multimedia, the PulseAudio client and the sound decoder are not
// mapped into a program that plays nothing.
namespace Sound {

// What became of the sound played last. Pending: handed to the sound thread, which has not yet
// found out whether the sound server takes it.
enum class Outcome { Pending, Started, NoDevice, Undecodable };

// Plays sound files from memory in the background, one at a time, on the default output device.
// Nothing here waits for the sound server: a server that does not answer leaves sounds silent.
class SoundSupport
{
public:
    virtual ~SoundSupport() = default;
    // Hands the complete bytes of a sound file over to be played and returns at once (Pending,
    // or Undecodable for bytes that are no sound); a new sound cuts off the one still playing.
    // Without an output device, or with data that cannot be decoded, nothing is played and
    // nothing is reported.
    virtual Outcome play(const QByteArray &file) = 0;
    virtual void stop() = 0;
    // True from play() until the sound has played out, was cut off or could not be played.
    virtual bool isPlaying() const = 0;
    virtual Outcome lastOutcome() const = 0;
};

// The module's one entry point: its sound player, or null when the module was built for another
// version of this class.
constexpr int kSoundSupportVersion = 2;
using SoundSupportEntry = SoundSupport *(*)(int version);
inline constexpr char kSoundSupportSymbol[] = "malvora_sound_support";

// The sound module: its sound player (get()) is loaded at the first call from the module folder
// (ProgramFolders::moduleFolder); null when the module is missing or cannot be loaded, the
// reason said once on the diagnostic output. Where the sound code is linked into the executable
// itself (tests, benchmarks), that code is used and nothing is loaded.
Modules::Module<SoundSupport> &module();

// Plays `file` where there is a sound player; silent where there is none.
void play(const QByteArray &file);

} // namespace Sound
