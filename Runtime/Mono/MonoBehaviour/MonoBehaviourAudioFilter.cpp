// A script behaviour's audio filter: made by the audio module when first
// needed, its unit bypassed while the behaviour is disabled, released with
// the behaviour.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"

#include "Runtime/Objects/Modules/AudioModule.h"

AudioKit::DSP* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr && HasMethod(kAudioFilterReadSlot) && HasActiveGameObject())
        m_AudioCustomFilter = audio->CreateCustomFilter(*this);
    return m_AudioCustomFilter != nullptr ? audio->GetOrCreateFilterDSP(m_AudioCustomFilter) : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    AudioKit::DSP* dsp = bypass ? (m_AudioCustomFilter != nullptr ? audio->GetFilterDSP(m_AudioCustomFilter) : nullptr) : GetOrCreateAudioFilterDSP();
    if (dsp != nullptr)
        audio->SetDSPBypass(dsp, bypass);
}

void MonoBehaviour::ReleaseAudioFilter()
{
    if (m_AudioCustomFilter == nullptr)
        return;
    if (IAudio* audio = GetIAudio())
        audio->DeleteCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
}
