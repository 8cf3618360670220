// Streamed pixel data: queuing its upload on the loading thread and waiting
// for it when loading completes.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Streaming/ContainedStreamPath.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"

namespace
{
// The time slice each step of a wait for one upload may take.
constexpr int32_t kUploadWaitTimeSliceMs = 2;

// Clamping comes before the shift, so a value too large or negative cannot spill into the
// neighbouring fields: 100 in 6 bits becomes 63, and -5 becomes 0.
uint32_t PackField(int32_t value, int32_t bitCount, int32_t shift)
{
    const int32_t maximum = (1 << bitCount) - 1;
    return static_cast<uint32_t>(std::clamp(value, 0, maximum)) << shift;
}
}

// The fields lie end to end from bit 0 and take 8 + 6 + 4 + 4 + 3 + 2 + 2 = 29 bits, so the top
// three bits stay 0.
uint32_t PackAsyncUploadSettings(int32_t mipCount, int32_t aniso, int32_t dimension, int32_t usageMode, int32_t filterMode, int32_t wrapMode, int32_t colorSpace)
{
    return PackField(mipCount, 8, 0) | PackField(aniso, 6, 8) | PackField(dimension, 4, 14) | PackField(usageMode, 4, 18)
        | PackField(filterMode, 3, 22) | PackField(wrapMode, 2, 25) | PackField(colorSpace, 2, 27);
}

// The handle is assigned only on the last line. Each early return leaves it as it was, and
// UploadToGpu later decides by it whether there is a request to wait for.
void Texture::QueueAsyncUpload(int32_t kind, int32_t limit)
{
    if (m_StreamData.path.empty())
        return;
    // The path is checked before a request is taken from the manager, so a refused path leaves no
    // half-filled record behind.
    if (!IsContainedStreamPath(m_StreamData.path))
    {
        ErrorString(FormatStringTemp("Texture '%s' names streamed data outside its files: \"%s\"", GetName(), m_StreamData.path.c_str()).c_str(),
            GetInstanceID());
        return;
    }
    IAsyncUploadManager* manager = GetAsyncUploadManager();
    AsyncUploadRequest* request = manager != nullptr ? manager->NewRequest() : nullptr;
    if (request == nullptr)
        return;
    request->textureID = m_TexID;
    request->name.assign(GetName());
    request->width = GetDataWidth();
    request->height = GetDataHeight();
    request->uploadFlags = kind;
    request->mipBias = m_TextureSettings.m_MipBias;
    request->bits = PackAsyncUploadSettings(m_MipCount, m_TextureSettings.m_Aniso, GetDimension(), m_UsageMode,
        m_TextureSettings.m_FilterMode, m_TextureSettings.m_WrapMode, GetActiveTextureColorSpace());
    request->limit = limit;
    request->texture = this;
    PrepareUploadData(*request, limit);
    m_AsyncUploadHandle = manager->QueueRequest(request);
}

core::string Texture::GetStreamDataAbsolutePath() const
{
    // Without a file system the stored path is returned unchanged.
    if (FileSystem* files = GetFileSystem())
        return files->ToAbsolute(m_StreamData.path.c_str());
    return m_StreamData.path;
}

// False means that the texture has no streamed data and the caller has to upload it another way.
// True means only that the streamed case was handled: it is also returned after the error below
// and when there is no device to wait on.
bool Texture::UploadToGpu()
{
    if (m_StreamData.path.empty())
        return false;
    // The texture is registered before the handle is examined, so it can be found by its ID even
    // if nothing was queued.
    TextureIdMap::Insert(m_TexID, this);
    if (m_AsyncUploadHandle.request == nullptr)
    {
        ErrorString("No texture data available. Please mark the texture readable or don't instantiate it.", GetInstanceID());
        return true;
    }
    IAsyncUploadManager* manager = GetAsyncUploadManager();
    if (manager != nullptr && manager->IsRequestDone(m_AsyncUploadHandle))
        return true;
    // Without quality settings the manager sizes its buffer by the request.
    const IQualityUploadSettings* quality = GetQualityUploadSettings();
    const int32_t bufferSizeMB = quality != nullptr ? quality->GetAsyncUploadBufferSize() : 0;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->WaitForAsyncResourceUpload(static_cast<uint32_t>(m_AsyncUploadHandle.fence), kUploadWaitTimeSliceMs, bufferSizeMB);
    return true;
}
