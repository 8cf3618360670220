/*
 * Implements the state and defaults that concrete textures inherit. The constructor takes a
 * texture ID, the setters and SetName pass changes on to the device, and CleanupBeforeDestroy
 * gives the ID back. Sampler changes go through the virtual ApplySettings, so a subclass decides
 * what applying means. The device may be absent, so it is looked up and tested at the point of
 * use.
 */
#include "Runtime/Graphics/Texture/Texture.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_UsageMode(0), m_ColorSpace(0), m_TexelSize(1.0f, 1.0f), m_MipCount(1)
{
    m_TexID = NewTextureID();
}

TextureID Texture::NewTextureID()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->CreateTextureID() : AllocateTextureID();
}

Texture::~Texture() = default;

const TypeRecord* Texture::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Texture::GetStaticTypeRecord()
{
    return &TypeRecords::Texture;
}

void Texture::CleanupBeforeDestroy()
{
    // The map, the global sheet and the device are all addressed by m_TexID, so it is zeroed only
    // after the three have let go of it. SetName skips the device for ID 0, so a freed ID is not
    // labelled again.
    TextureIdMap::Erase(m_TexID);
    if (ShaderPropertySheet* globals = GetGlobalPropertySheet())
        globals->ClearTextureReferences(static_cast<int32_t>(m_TexID));
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->FreeTextureID(m_TexID);
    m_TexID = 0;
    NamedObject::CleanupBeforeDestroy();
}

void Texture::CheckConsistency()
{
    m_TextureSettings.m_FilterMode = std::clamp(m_TextureSettings.m_FilterMode, 0, 2);
    m_TextureSettings.m_WrapMode = std::clamp(m_TextureSettings.m_WrapMode, 0, 1);
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

void Texture::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // The comparison needs the old name, so it comes before the base class stores the new one.
    if (m_TexID != 0 && strcmp(name, GetName()) != 0)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->SetTextureName(m_TexID, name);
    NamedObject::SetName(name);
}

bool Texture::ShouldIgnoreInUnusedAssetScan() const { return true; }

int32_t Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    // One side that is not a power of two is enough: 256 x 100 counts, 256 x 128 does not. A
    // negative side is raised to 0 first, as the cast to size_t would turn it into a huge number.
    const bool isNonPowerOfTwo = !IsPowerOfTwo(static_cast<size_t>(std::max(GetGpuWidth(), 0)))
        || !IsPowerOfTwo(static_cast<size_t>(std::max(GetGpuHeight(), 0)));
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), GetActiveTextureColorSpace(), GetDepthCompareMode(), isNonPowerOfTwo);
}

TextureID Texture::GetTextureID() const { return m_TexID; }
int32_t Texture::GetGpuWidth() const { return GetDataWidth(); }
int32_t Texture::GetGpuHeight() const { return GetDataHeight(); }
Vector2f Texture::GetTexelSize() const { return m_TexelSize; }
bool Texture::HasMipMap() const { return m_MipCount > 1; }
int32_t Texture::GetMipmapCount() const { return m_MipCount; }
int32_t Texture::GetDepthCompareMode() const { return 2; }
bool Texture::HasDepthFormat() const { return false; }
bool Texture::CanUseNonPowerOfTwoSize() const { return false; }
bool Texture::HasReloadableData() const { return true; }
int32_t Texture::GetLayerCount() const { return 1; }
int32_t Texture::GetPropertyBindingFlags() const { return 0; }
void Texture::PrepareUploadData(AsyncUploadRequest&, int32_t) {}
bool Texture::GetIsReadable() const { return true; }

namespace
{
// Stores the value and re-applies the settings only when it changed.
template<class T>
void SetAndApply(Texture& texture, T& field, T value)
{
    // The field is a member of the same texture, so it must be stored before ApplySettings reads
    // it back.
    if (field == value)
        return;
    field = value;
    texture.ApplySettings();
}
}

void Texture::SetFilterMode(int32_t mode) { SetAndApply(*this, m_TextureSettings.m_FilterMode, mode); }
void Texture::SetAnisoLevel(int32_t level) { SetAndApply(*this, m_TextureSettings.m_Aniso, level); }
void Texture::SetWrapMode(int32_t mode) { SetAndApply(*this, m_TextureSettings.m_WrapMode, mode); }
void Texture::SetUsageMode(int32_t mode) { SetAndApply(*this, m_UsageMode, mode); }
void Texture::SetStoredColorSpace(int32_t colorSpace) { SetAndApply(*this, m_ColorSpace, colorSpace); }
