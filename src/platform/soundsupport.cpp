#include "platform/soundsupport.h"

// Defined by the sound code itself: in the module, and in executables that link that code (the
// tests, the benchmarks). The program proper leaves it undefined and loads the module instead.
extern "C" Sound::SoundSupport *malvora_sound_support(int version) __attribute__((weak));

namespace Sound {

Modules::Module<SoundSupport> &module()
{
    static Modules::Module<SoundSupport> sounds({"malvorasound", kSoundSupportSymbol,
                                                 kSoundSupportVersion, "sound module",
                                                 "Sounds are not available"},
                                                malvora_sound_support);
    return sounds;
}

void play(const QByteArray &file)
{
    if (SoundSupport *player = module().get())
        player->play(file);
}

} // namespace Sound
