/*
 * Hands every caller the same record, built on first use.
 */
#include "Runtime/Audio/AudioHostInfo.h"

AudioHostInfo& GetAudioHostInfo()
{
    static AudioHostInfo s_HostInfo;
    return s_HostInfo;
}
