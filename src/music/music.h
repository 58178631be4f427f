// The control layer over the module player: starting the module on a device, the music
// volume that the music menu and the options screen set, and the player's device numbers.
#pragma once
#include <cstdint>
#include <string_view>

// The module, in the current directory: kModuleFileName.
#include "embedded/issuefilenames.h"

// Starts the module `name` on the player's `device` with every channel at full volume
// (musicVolume 255). A failure is one console line: "Not a mod", "Already playing" or
// "Out of memory".
void StartMusic(std::string_view name, uint8_t device);

// Stores volume (0..255, not clamped) in musicVolume; the four channels take it while musicOn
// is set, and 0 otherwise.
void SetMusicVolume(uint8_t volume);

// The player's device for a choice of the music menu (kMusicSoundBlaster..kMusicSpeaker).
uint8_t MusicDevice(uint8_t choice);
