#pragma once

namespace Allgemein {

// Plays sound effect `id` (101 to 107) in the background, cutting off the sound still playing.
// Callers test SoundOn first; PlayWAV itself plays unconditionally.
void PlayWAV(int id);

} // namespace Allgemein
