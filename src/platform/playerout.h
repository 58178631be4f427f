// The module player's side towards the backends and the tests: the rendering that the audio
// output pulls, the module memory it models and a way to start a module from bytes.
// Only src/platform/ and the tests include this header.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

// Conventional memory that DOS has left once the program's image and stack are loaded: the
// program's heap takes its cap from it and the module has to fit in what remains.
constexpr uint32_t kDosMemoryBesideProgram = 469000;
// What the player takes beside the module file itself (its mixing buffers and tables).
constexpr uint32_t kPlayerOverhead = 4096;

// The memory DOS has free for the module and the player's buffers under the current heap cap.
uint32_t ModuleMemoryFree();

// PlayModule once the file is read and its memory found: checks the bytes, then loads and starts
// them (the fuzz target starts here).
uint16_t StartModuleBytes(std::vector<uint8_t> bytes, uint16_t device, uint16_t sampleRate, uint16_t mode);

// Renders the next `frames` samples of the music, 16-bit mono at `rate` Hz, into `out`
// (silence while nothing plays or once a module that does not loop has ended). Safe to call
// from the audio thread while the program starts, stops or changes volumes.
void RenderModule(int16_t* out, uint32_t frames, uint32_t rate);

// What an audio output plays: the music as RenderModule gives it with the PC speaker's square
// wave at `speakerFreq` Hz (0: off) on top. `phase` carries the wave from one call to the next.
void RenderAudio(int16_t* out, uint32_t frames, uint32_t rate, uint16_t speakerFreq, double& phase);

// While the host hides the magazine (a minimised window, a hidden page), what RenderAudio gives is
// silence; the music runs on underneath, and the program's volumes, device and music state do
// not change, so that showing it again brings back what the reader chose.
void SetOutputHidden(bool hidden);

// Whether a module is loaded and running (also while muted).
bool ModulePlaying();
// The device the playing module was started on.
uint16_t ModuleDevice();
// How many times DetectDevices has probed since the last reset.
uint32_t DeviceProbes();
void ResetDeviceProbes();
// The four channel volumes as last set.
void ChannelVolumes(uint8_t out[4]);

// Stops any module and puts the volumes back to full (ResetMachine calls it with
// ResetDeviceProbes).
void ResetPlayer();

} // namespace pc
