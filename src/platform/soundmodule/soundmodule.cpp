// The sound module's entry point: the program's one sound player.
#include "platform/soundmodule/soundplayer.h"

extern "C" __attribute__((visibility("default"))) Sound::SoundSupport *
malvora_sound_support(int version)
{
    return version == Sound::kSoundSupportVersion ? &soundPlayer() : nullptr;
}
