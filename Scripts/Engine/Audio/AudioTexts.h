#pragma once
// The fixed texts of the audio script API.

namespace TarvoEngine::AudioTexts
{
    // AudioClip.CreateClip's argument checks, in the order they are made.
    constexpr const char* kClipLengthNotPositive = "The clip's length in samples must be greater than 0.";
    constexpr const char* kClipChannelsNotPositive = "The clip's channel count must be greater than 0.";
    constexpr const char* kClipFrequencyNotPositive = "The clip's frequency must be greater than 0.";
    // The object AudioSource.PlayClipAtPosition makes and destroys.
    constexpr const char* kClipAtPositionObjectName = "Clip at position";
}
