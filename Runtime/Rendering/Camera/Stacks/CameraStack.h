#pragma once
// Camera stacks: neighbouring cameras (in the depth-sorted list) that draw
// into the same place render one after another and decide once where they
// render: straight into the final target, into the back buffer, or into an
// intermediate texture copied to the final target at the end (HDR, image
// filters, forced intermediate rendering, MSAA under deferred shading,
// stereo eye textures). CameraStackState is one stack's state while it
// renders; the render manager's current stack state points at it.
#include <cstdint>
#include <vector>
#include "Runtime/Rendering/Targets/StereoRenderTexture.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Camera;
class RenderTexture;
struct RenderSurfaceBase;

// Cameras with equal keys share a stack. Equality ignores the count of
// colour surfaces that are not the back buffer.
struct CameraStackKey
{
    Rectf viewport;
    RenderTexture* targetTexture = nullptr;
    RenderSurfaceBase* colorSurfaces[8] = {};
    RenderSurfaceBase* depthSurface = nullptr;
    int32_t targetDisplay = 0;
    int32_t nonBackBufferColorCount = 0;
    bool stereoEnabled = false;
    int32_t reserved = 0;

    bool operator==(const CameraStackKey& other) const;
    bool operator!=(const CameraStackKey& other) const { return !(*this == other); }
};

CameraStackKey MakeCameraStackKey(const Camera& camera);

struct CameraStack
{
    dynamic_array<int32_t> cameraIDs{ kMemRenderer };
    CameraStackKey key;
    bool needsIntermediate = false;
    bool hdr = false;
    bool deferred = false;
    bool msaa = false;
    bool hasCommandBuffers = false;
};

typedef std::vector<CameraStack, stl_allocator<CameraStack, kMemRenderer>> CameraStacks;

// Where a stack renders.
enum CameraTargetType : int32_t
{
    kCameraTargetIntermediate = 0,
    kCameraTargetTexture = 1,
    kCameraTargetBackBuffer = 2,
    kCameraTargetStereoIntermediate = 3,
    kCameraTargetStereoEyeTextures = 4,
    kCameraTargetStereoResolved = 5
};

// Empties stacks, then groups the enabled cameras of the list (in order).
void BuildCameraStacks(const dynamic_array<int32_t>& cameras, CameraStacks& stacks);

struct CameraStackState
{
    enum { kTemporaryCount = 20 };

    CameraStackState();
    ~CameraStackState();
    CameraStackState(const CameraStackState&) = delete;
    CameraStackState& operator=(const CameraStackState&) = delete;

    void InitFromStack(const CameraStack& stack, bool isFirst);
    // A one-camera stack for an explicit render; also gives the camera its
    // current render target.
    void InitForCamera(Camera& camera);
    void SetCurrentCamera(Camera* camera) { currentCamera = PPtr<Camera>(camera); }

    int32_t ChooseTargetType() const;
    int32_t ChooseStereoTargetType() const;

    // Null is the back buffer. The intermediate texture is made on first use.
    RenderTexture* GetCurrentTarget();
    // The image filters' source (which = 1) or destination (which = 0).
    RenderTexture* GetTargetFor(int32_t which);
    RenderTexture* GetFinalTarget();
    // The stack's texture of a built-in type (1: the active render texture).
    // A texture that cannot be made is reported once and stays null for the
    // rest of the stack.
    RenderTexture* GetTemporary(int32_t type, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, int32_t requestFlags,
        int32_t readWrite, int32_t antiAliasing);
    // The slot of a built-in type as it is, null outside the slots.
    RenderTexture* GetTemporarySlot(int32_t type) const;
    void EndStereo();
    void ReleaseTemporaries();
    void SetKeyTargetTexture(RenderTexture* texture) { key.targetTexture = texture; }

    RenderTexture* temporaries[kTemporaryCount];
    bool temporaryTried[kTemporaryCount];
    StereoRenderTexture intermediate;
    int32_t targetType = kCameraTargetBackBuffer;
    PPtr<Camera> currentCamera;
    PPtr<Camera> firstCamera;
    PPtr<Camera> lastCamera;
    PPtr<Camera> leftEyeCamera;
    PPtr<Camera> rightEyeCamera;
    CameraStackKey key;
    int32_t currentEye = 0;
    bool needsIntermediate = false;
    bool hdr = false;
    bool deferred = false;
    bool msaa = false;
    bool firstStack = false;
    bool hasCommandBuffers = false;

private:
    RenderTexture* GetIntermediate();
    RenderTexture* GetEyeTexture() const;
};

// For command buffers: type 2 the camera's current render target; without a
// current stack state null; type 1 the active render texture; other types
// the current stack's slot (possibly empty).
RenderTexture* GetBuiltinRenderTexture(const Camera& camera, int32_t type);
// The intermediate colour format for the HDR and deferred wishes: a
// high-range format the tier's HDR mode and the device allow, else format 8
// where the device renders it (unless options bit 0 is set), else the VR eye
// texture's format or the default (7).
int32_t GetCameraTargetColorFormat(bool hdr, bool deferred, int32_t options);
// 1 without multisampled render textures, else the quality level's
// anti-aliasing within 1..8.
int32_t GetMSAASampleCount();

// An explicit camera render's own stack: the camera becomes current with a
// fresh state for the scope; the remembered camera and state come back.
class CameraStackScope
{
public:
    explicit CameraStackScope(Camera& camera);
    ~CameraStackScope();
    CameraStackScope(const CameraStackScope&) = delete;
    CameraStackScope& operator=(const CameraStackScope&) = delete;

    CameraStackState& GetState() { return m_State; }

private:
    CameraStackState m_State;
    Camera* m_PreviousCamera;
    CameraStackState* m_PreviousState;
};
