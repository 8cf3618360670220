#pragma once
// A texture's sampler settings record, how it is applied to the device
// (anisotropy within the process-wide limits, clamping where the device
// cannot repeat), and the filter restrictions of formats the device cannot
// filter.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

class GfxDevice;

struct GLTextureSettings
{
    int32_t m_FilterMode;   // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso;        // 0 behaves as 1
    float m_MipBias;
    int32_t m_WrapMode;     // 0 repeat, 1 clamp

    GLTextureSettings() { Reset(); }
    void Reset();

    // Hands the settings to the device for one texture. A non-power-of-two
    // 2D texture on a device without full support is clamped there; the
    // record keeps its wrap mode.
    void Apply(GfxDevice& device, TextureID texture, int32_t dimension, bool hasMipMap, int32_t colorSpace, int32_t compareMode, bool isNonPowerOfTwo) const;
    // The same on the current device; nothing while there is none.
    void Apply(TextureID texture, int32_t dimension, bool hasMipMap, int32_t colorSpace, int32_t compareMode, bool isNonPowerOfTwo) const;

    // The anisotropy the device gets.
    int32_t GetEffectiveAnisotropy() const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// Serialized as "GLTextureSettings", 16 bytes: four 4-byte fields.
template<>
struct SerializeTraits<GLTextureSettings> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const GLTextureSettings*) { return GLTextureSettings::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(GLTextureSettings& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// Point filtering for half and float texture formats, and for render-texture
// formats, that the device cannot filter.
void RestrictFilterModeForFormat(GLTextureSettings& settings, int32_t format);
void RestrictFilterModeForRenderTextureFormat(GLTextureSettings& settings, int32_t renderTextureFormat);

// The limits every texture's anisotropy is kept within (main thread). Values
// outside 1-16 are reported and stored as given.
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
