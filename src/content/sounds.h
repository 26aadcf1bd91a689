#pragma once
// The game's sound clips, each made by code the first time it is heard: the coin chime, the
// water, the rides and vehicles, the animals, the crowd, the UI click and the menu theme.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace content {

// The clip of that name, the same object on every call. An unknown name gets a soft tone
// instead and an error line, once per name.
std::shared_ptr<const eng::SoundClip> soundClip(const std::string& name);
std::vector<std::string> soundClipNames();
// A looping sound placed on `o`, heard from where it stands whenever `o` is active.
eng::SoundSource& placedSound(eng::Object& o, const std::string& clip, float volume, float minDistance,
                              float maxDistance);
// Makes the samples of every clip now, so that nothing is made while a window plays.
void makeAllSoundClips();

}  // namespace content
