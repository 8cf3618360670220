/*
 * Chooses the audio kit's output for the run and, when headless, pulls mixed sound from it in step
 * with game time. The output is set before start-up, each step mixes up to the current time, and
 * the finish call completes the capture. One static state carries the format, the frame count and
 * the rest of a partly used block between steps.
 */
#include "Classes/PlayerAudio.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
struct PlayerAudioState
{
    bool headless = false;
    std::string captureFile;
    FILE* capture = nullptr;
    int channels = 0;
    int rate = 0;
    // Frames handed on (written, when capturing) and those mixed past them.
    uint64_t frames = 0;
    // Interleaved samples of the last mixed block; those from pendingOffset on are still to be
    // handed on. The offset counts samples, not frames.
    std::vector<float> pending;
    size_t pendingOffset = 0;
};

PlayerAudioState s_Audio;

void PutU32(unsigned char* at, uint32_t value)
{
    // Lowest byte first, as WAV requires, whatever the machine's byte order: 0x01020304 is stored
    // as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A WAV header of 32-bit float samples (format 3) for `frames` frames.
void WriteWavHeader(FILE* file, int channels, int rate, uint64_t frames)
{
    unsigned char header[44] = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 3, 0 };
    const uint32_t blockAlign = uint32_t(channels) * 4u;
    const uint64_t dataBytes = frames * blockAlign;
    // The sizes in the header are 32 bits wide, so the data size is capped to let 36 + data still
    // fit. Stereo at 48000 Hz takes 384000 bytes a second and reaches the cap after about 3.1
    // hours.
    const uint32_t data = dataBytes > 0xFFFFFFFFu - 36u ? 0xFFFFFFFFu - 36u : uint32_t(dataBytes);
    PutU32(header + 4, 36u + data);
    header[22] = static_cast<unsigned char>(channels);
    PutU32(header + 24, uint32_t(rate));
    PutU32(header + 28, uint32_t(rate) * blockAlign);
    header[32] = static_cast<unsigned char>(blockAlign);
    header[34] = 32;
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, data);
    // The header is written over the file's start, then the position returns to the end so that
    // later samples are appended.
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
    std::fseek(file, 0, SEEK_END);
}

void OpenCapture()
{
    s_Audio.capture = std::fopen(s_Audio.captureFile.c_str(), "wb");
    if (s_Audio.capture == nullptr)
    {
        fprintf(stderr, "The option -capture-audio names \"%s\", which cannot be written: %s.\n", s_Audio.captureFile.c_str(), std::strerror(errno));
        // The run goes on without a capture.
        s_Audio.captureFile.clear();
        return;
    }
    // With zero frames this reserves the 44 header bytes; the sizes are filled in when the run
    // finishes.
    WriteWavHeader(s_Audio.capture, s_Audio.channels, s_Audio.rate, 0);
}
}

bool ReadAudioCaptureOptions(int argc, const char** argv, AudioCaptureOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-capture-audio") != 0)
            continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
        {
            fprintf(stderr, "The option -capture-audio needs the file to write the run's sound into: -capture-audio FILE.\n");
            return false;
        }
        // Steps over the file name, so it is not read as an option itself. If the option is
        // repeated, the last file wins.
        options.file = argv[++i];
    }
    return true;
}

void SetPlayerAudioOutput(bool headless, const AudioCaptureOptions& capture)
{
    // A fresh state has rate 0, which makes the first step ask for the format again. A capture
    // still open must be finished before this, as its handle is dropped here.
    s_Audio = PlayerAudioState{};
    s_Audio.headless = headless;
    s_Audio.captureFile = headless ? capture.file : std::string();
    AudioKit::SetDefaultOutput(headless ? AudioKit::OUTPUTTYPE_MANUALSTEP : AudioKit::OUTPUTTYPE_SDL);
}

void StepPlayerAudio()
{
    const AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    const TimeManager* time = GetTimeManager();
    if (!s_Audio.headless || system == nullptr || time == nullptr)
        return;
    // Rate 0 means the format has not been read yet; it is fetched here because the kit's system
    // exists only once start-up has run.
    if (s_Audio.rate == 0)
    {
        system->getSoftwareFormat(&s_Audio.rate, nullptr, &s_Audio.channels, nullptr, nullptr, nullptr);
        if (!s_Audio.captureFile.empty())
            OpenCapture();
    }
    unsigned int blockLength = 0;
    system->getDSPBufferSize(&blockLength, nullptr);
    // Worked out from the total time rather than per-frame differences, so rounding does not add
    // up: at 48000 Hz, 0.0167 s gives 801.6, hence 802 frames. A negative time counts as 0.
    const uint64_t target = uint64_t(std::llround(double(s_Audio.rate) * std::max(0.0, time->GetCurTime())));
    const size_t channels = size_t(s_Audio.channels);
    while (s_Audio.frames < target && blockLength > 0)
    {
        if (s_Audio.pendingOffset == s_Audio.pending.size())
        {
            s_Audio.pending.resize(size_t(blockLength) * channels);
            s_Audio.pendingOffset = 0;
            if (system->MixBlocks(1, s_Audio.pending.data()) != AudioKit::OK)
                return;
        }
        const size_t available = (s_Audio.pending.size() - s_Audio.pendingOffset) / channels;
        // The kit mixes whole blocks, while a step may need less: with 1024 frames available and
        // 802 wanted, 802 are taken and 222 wait for the next step.
        const size_t taken = size_t(std::min<uint64_t>(available, target - s_Audio.frames));
        if (s_Audio.capture != nullptr)
            std::fwrite(s_Audio.pending.data() + s_Audio.pendingOffset, sizeof(float) * channels, taken, s_Audio.capture);
        s_Audio.pendingOffset += taken * channels;
        s_Audio.frames += taken;
    }
}

void FinishPlayerAudio()
{
    if (s_Audio.capture == nullptr)
        return;
    // Rewrites the header, now that the number of frames is known.
    WriteWavHeader(s_Audio.capture, s_Audio.channels, s_Audio.rate, s_Audio.frames);
    std::fclose(s_Audio.capture);
    s_Audio.capture = nullptr;
}
