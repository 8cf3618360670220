#include <cstring>
#include "Platform/AudioKit/Codec/RawCodec.h"

// User sounds: the create-info's read callback produces the data, on the
// caller for a sample and on the stream thread for a stream.
namespace AudioKit
{
    namespace
    {
        Result UserOpen(CodecState* state, Mode mode, CreateSoundExInfo* info)
        {
            if ((mode & MODE_OPENUSER) == 0)
                return ERR_FORMAT;
            PCMLayoutState* layout = nullptr;
            const Result result = OpenPCMLayout(state, info, info != nullptr ? info->length : 0, &layout);
            if (result == OK)
            {
                layout->read = info->pcmreadcallback;
                layout->setPosition = info->pcmsetposcallback;
            }
            return result;
        }

        Result UserRead(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            const PCMLayoutState& layout = *static_cast<PCMLayoutState*>(state->pluginData);
            // The buffer starts as silence: a callback that writes nothing
            // gives silence. A looping stream reads on past its length.
            const unsigned int bytes = size / layout.format.blockAlign * layout.format.blockAlign;
            std::memset(buffer, 0, bytes);
            if (layout.read != nullptr && bytes > 0)
                layout.read(state->sound, buffer, bytes);
            *bytesRead = bytes;
            return OK;
        }

        Result UserSetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
        {
            const PCMLayoutState& layout = *static_cast<PCMLayoutState*>(state->pluginData);
            return layout.setPosition != nullptr ? layout.setPosition(state->sound, subsound, position, unit) : OK;
        }
    }

    const CodecDescription& UserCodecDescription()
    {
        static const CodecDescription description = {
            "User", 0x10000, 0, TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES), SOUND_TYPE_USER, UserOpen, ClosePCMLayout, UserRead, UserSetPosition, nullptr, nullptr, GetPCMLayoutWaveFormat, nullptr, nullptr, nullptr, nullptr, nullptr,
        };
        return description;
    }
}
