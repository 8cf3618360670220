/*
 * Converts speaker modes to channel counts and back, though not always to the same mode, as two
 * modes have 2 channels.
 */
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    int SpeakerModeChannels(int mode)
    {
        switch (mode)
        {
            case SPEAKERMODE_MONO: return 1;
            case SPEAKERMODE_STEREO: return 2;
            case SPEAKERMODE_QUAD: return 4;
            case SPEAKERMODE_SURROUND: return 5;
            case SPEAKERMODE_5POINT1: return 6;
            case SPEAKERMODE_7POINT1: return 8;
            case SPEAKERMODE_STEREO_COMPATIBLE: return 2;
            // Zero tells the caller that the mode is not in the list.
            default: return 0;
        }
    }

    SpeakerMode SpeakerModeForChannels(int channels)
    {
        switch (channels)
        {
            case 1: return SPEAKERMODE_MONO;
            case 4: return SPEAKERMODE_QUAD;
            case 5: return SPEAKERMODE_SURROUND;
            case 6: return SPEAKERMODE_5POINT1;
            case 8: return SPEAKERMODE_7POINT1;
            // Covers 2 and also counts without a mode, such as 3 or 7.
            default: return SPEAKERMODE_STEREO;
        }
    }
}
