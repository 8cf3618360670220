/*
 * Finds a kit sound type by comparing a name's extension with a fixed table, and tells the tracker
 * formats from the rest. It works on the characters of the name alone and opens nothing.
 */
#include "Runtime/Audio/AudioClipType.h"

#include <cctype>
#include <cstring>

namespace
{
    struct ExtensionType
    {
        const char* extension;
        AudioKit::SoundType type;
    };

    const ExtensionType kAudioExtensionTypes[] = {
        { "ogg", AudioKit::SOUND_TYPE_OGGVORBIS },
        { "mp2", AudioKit::SOUND_TYPE_MPEG },
        { "mp3", AudioKit::SOUND_TYPE_MPEG },
        { "wav", AudioKit::SOUND_TYPE_WAV },
        { "it", AudioKit::SOUND_TYPE_IT },
        { "xm", AudioKit::SOUND_TYPE_XM },
        { "mod", AudioKit::SOUND_TYPE_MOD },
        { "s3m", AudioKit::SOUND_TYPE_S3M },
    };

    bool EqualsIgnoringCase(const char* text, const char* lowerCase)
    {
        // Stops at the end of the shorter text, so both must have ended for a match: "mp" against
        // "mp3" fails on the last test.
        for (; *text != '\0' && *lowerCase != '\0'; ++text, ++lowerCase)
        {
            // The cast keeps bytes above 127 from reaching tolower as negative values, which is
            // undefined. Just the name is folded, so table entries must be lower case.
            if (std::tolower(static_cast<unsigned char>(*text)) != *lowerCase)
                return false;
        }
        return *text == '\0' && *lowerCase == '\0';
    }
}

AudioKit::SoundType AudioTypeFromName(const char* name)
{
    if (name == nullptr)
        return AudioKit::SOUND_TYPE_UNKNOWN;
    // The dot is sought after the last slash: "music.ogg/track" has no extension.
    const char* segment = std::strrchr(name, '/');
    segment = segment != nullptr ? segment + 1 : name;
    const char* dot = std::strrchr(segment, '.');
    if (dot == nullptr)
        return AudioKit::SOUND_TYPE_UNKNOWN;
    for (const ExtensionType& entry : kAudioExtensionTypes)
    {
        if (EqualsIgnoringCase(dot + 1, entry.extension))
            return entry.type;
    }
    return AudioKit::SOUND_TYPE_UNKNOWN;
}

bool IsTrackerSoundType(AudioKit::SoundType type)
{
    return type == AudioKit::SOUND_TYPE_IT || type == AudioKit::SOUND_TYPE_MOD || type == AudioKit::SOUND_TYPE_S3M || type == AudioKit::SOUND_TYPE_XM;
}
