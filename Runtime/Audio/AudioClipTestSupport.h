#pragma once
// For tests: an audio clip made at run time, reset, destroyed with the scope.
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

struct ScopedClip
{
    ScopedClip() : clip(static_cast<AudioClip*>(Object::Produce(&TypeRecords::AudioClip, 0, kMemBaseObject, kCreateObjectDefault))) { clip->Reset(); }
    ~ScopedClip() { DestroySingleObject(clip); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    AudioClip* operator->() const { return clip; }
    AudioClip* clip;
};

// A mono 16-bit WAV file of that many frames at 48 kHz (every sample the
// given byte pair); its size.
inline size_t WriteMonoWav(const std::string& path, size_t frames, unsigned char value = 1)
{
    const std::vector<unsigned char> wav = AudioKit::MakeWav(AudioKit::WavLayout(), std::vector<unsigned char>(frames * 2, value));
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    return wav.size();
}
