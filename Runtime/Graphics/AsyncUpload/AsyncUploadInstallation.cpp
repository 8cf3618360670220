// The manager's place in the running engine: the texture upload seam, the
// load operations' wait seam and the device's asynchronous-upload hooks.
#include "Runtime/Graphics/AsyncUpload/AsyncUploadInstallation.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Objects/Modules/TextureUploads.h"

namespace
{
// Mode 2 of the device's step: a wait, which blocks on the next read when the
// step left the wanted upload pending.
constexpr uint32_t kWaitingStepMode = 2;

// A handle crosses this seam as two loose values: the request as an untyped pointer and its fence
// widened to 64 bits. The fence goes through uint32_t both ways, so a negative one is not
// sign-extended: -1 travels as 0xFFFFFFFF and comes back as -1.
class PendingTextureUploads : public ITextureUploads
{
public:
    bool GetPendingUpload(Object& texture, void*& upload, uint64_t& fence) override
    {
        AsyncUploadManager* manager = GetAsyncUploadManagerInstance();
        const AsyncUploadHandle handle = manager != nullptr ? manager->GetPendingRequest(texture) : AsyncUploadHandle();
        // The request test comes first because it also covers a missing manager; IsRequestDone is
        // then not reached through a null pointer. A request that has completed counts as no
        // upload, and the out values stay untouched.
        if (handle.request == nullptr || manager->IsRequestDone(handle))
            return false;
        upload = handle.request;
        fence = uint64_t(uint32_t(handle.fence));
        return true;
    }
    bool IsUploadDone(void* upload, uint64_t fence) override
    {
        AsyncUploadManager* manager = GetAsyncUploadManagerInstance();
        return manager == nullptr || manager->IsRequestDone({ static_cast<AsyncUploadRequest*>(upload), int32_t(uint32_t(fence)) });
    }
};

PendingTextureUploads s_PendingTextureUploads;

void ProcessAsyncUploadsOnDevice(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t mode)
{
    AsyncUploadManager* manager = GetAsyncUploadManagerInstance();
    if (manager == nullptr)
        return;
    // Texture 0 means that no particular texture ends the upload pass early; the time slice and
    // the ready queue bound it.
    manager->ProcessUploads(device, timeSliceMs, bufferSizeMB, 0);
    if (mode == kWaitingStepMode)
        manager->WaitForNextRead();
}

// Without a manager every fence counts as done, so a wait on the device does not hang.
bool IsAsyncUploadFenceDone(uint32_t uploadFence)
{
    AsyncUploadManager* manager = GetAsyncUploadManagerInstance();
    return manager == nullptr || manager->IsFenceDone(int32_t(uploadFence));
}
}

void InstallAsyncUploadManager()
{
    // The instance must exist before the next line hands its pointer on.
    CreateAsyncUploadManager();
    SetAsyncUploadManager(GetAsyncUploadManagerInstance());
    SetTextureUploads(&s_PendingTextureUploads);
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    hooks.processAsyncUploads = &ProcessAsyncUploadsOnDevice;
    hooks.isAsyncUploadDone = &IsAsyncUploadFenceDone;
}

void UninstallAsyncUploadManager()
{
    // The reverse of the installation: the hooks and seams let go of the manager before it is
    // deleted, since callers reach it through them.
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    hooks.processAsyncUploads = nullptr;
    hooks.isAsyncUploadDone = nullptr;
    SetTextureUploads(nullptr);
    SetAsyncUploadManager(nullptr);
    DestroyAsyncUploadManager();
}
