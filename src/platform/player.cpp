// The kit's operations that meet the machine: the device probe and the module file, read whole
// from the current directory into memory that DOS has left beside the program.
#include "platform/player.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "platform/heap.h"
#include "platform/playerout.h"
#include "platform/speakerwave.h"

namespace pc {

namespace {

uint32_t probes = 0;
std::atomic<bool> outputHidden{false}; // read by the audio thread

} // namespace

void DetectDevices() {
    ++probes;
}

void PlayModule(uint16_t& result, uint16_t device, uint16_t sampleRate, uint16_t, uint16_t mode,
                std::string_view name) {
    if (ModulePlaying()) {
        result = kPlayAlreadyPlaying;
        return;
    }
    // The kit opens the file, asks DOS for memory of its size and reads it whole.
    const std::string path(name);
    DosFile f;
    if (FileOpen(path.c_str(), OpenMode::Read, f) != kDosOk) {
        result = kPlayNotAModule;
        return;
    }
    uint32_t size = 0;
    uint16_t status = FileSize(f, size);
    // The file and the player's buffers in what DOS left: quirk(player-memory-beside-dos).
    if (status == kDosOk && uint64_t{size} + kPlayerOverhead > ModuleMemoryFree()) {
        FileClose(f);
        result = kPlayOutOfMemory;
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        FileClose(f);
        result = kPlayOutOfMemory;
        return;
    }
    uint32_t got = 0;
    if (status == kDosOk) status = FileRead(f, bytes.data(), size, got);
    FileClose(f);
    if (status != kDosOk || got != size) {
        result = kPlayNotAModule;
        return;
    }
    result = StartModuleBytes(std::move(bytes), device, sampleRate, mode);
}

uint32_t ModuleMemoryFree() {
    const uint32_t cap = HeapCap();
    return cap >= kDosMemoryBesideProgram ? 0 : kDosMemoryBesideProgram - cap;
}

void RenderAudio(int16_t* out, uint32_t frames, uint32_t rate, uint16_t speakerFreq, double& phase) {
    // The music goes on while hidden, so that it comes back where it would have been.
    RenderModule(out, frames, rate);
    AddSpeakerWave(out, frames, rate, speakerFreq, phase);
    if (outputHidden.load(std::memory_order_relaxed)) std::fill(out, out + frames, int16_t{0});
}

void SetOutputHidden(bool hidden) {
    outputHidden.store(hidden, std::memory_order_relaxed);
}

uint32_t DeviceProbes() {
    return probes;
}

void ResetDeviceProbes() {
    probes = 0;
}

} // namespace pc
