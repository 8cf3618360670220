// The process-wide pointers behind the module seams the object model calls.
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Objects/Modules/AnimationStateNetworkProvider.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Objects/Modules/LODGroupManager.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/OnScreenKeyboard.h"
#include "Runtime/Objects/Modules/ParticleSystemModule.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Objects/Modules/RendererMaterials.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Objects/Modules/TextureUploads.h"

namespace
{
// Modules hand their object to a Set function, which overwrites one pointer here, and engine code
// later reads it through the matching Get function or, for the graphics device, its frame
// operations and the render loop, straight from a global. Null means not installed, so callers
// test the pointer before using it. The setters take no ownership and no lock: whoever installs an
// object has to clear the pointer before destroying it. Default bodies for some virtual methods of
// IPhysics, IMeshModule and IVRDevice also live here and give neutral answers, so an
// implementation overrides just what it supports.
IPhysics* s_Physics = nullptr;
// Like its neighbours this starts from a constant, so it is null before any static constructor in
// the program runs. A module may therefore install itself that early without a later initialiser
// wiping the pointer.
IBuiltinResourceManager* s_BuiltinResourceManager = nullptr;
IMeshModule* s_MeshModule = nullptr;
IShaderModule* s_ShaderModule = nullptr;
IRendererMaterials* s_RendererMaterials = nullptr;
GfxAsyncUploadFunction s_GfxAsyncUploadFunction = nullptr;
// Kept apart from the device pointer, so the functions and the device may be installed in either
// order.
GfxDeviceFunction s_GfxWaitAsyncRenderJobs = nullptr;
GfxDeviceFunction s_GfxInvalidateState = nullptr;
IQualityUploadSettings* s_QualityUploadSettings = nullptr;
IProceduralMaterials* s_ProceduralMaterials = nullptr;
ITextureModule* s_TextureModule = nullptr;
ITextureUploads* s_TextureUploads = nullptr;
IOnScreenKeyboard* s_OnScreenKeyboard = nullptr;
IAudio* s_Audio = nullptr;
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IEnlighten* s_Enlighten = nullptr;
IIMGUI* s_IMGUI = nullptr;
IParticleSystem* s_ParticleSystem = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IRaycast* s_Raycast = nullptr;
TextRendering::ITextRendering* s_TextRendering = nullptr;
ILightModule* s_LightModule = nullptr;
ILODGroupManager* s_LODGroupManager = nullptr;
IPlayerPreferences* s_PlayerPreferences = nullptr;
}

IPhysics* GetIPhysics() { return s_Physics; }
// Replaces whatever was installed, without telling or freeing the previous object.
void SetIPhysics(IPhysics* physics) { s_Physics = physics; }
// Leaves the record untouched, so the result must be checked before reading it: a default record
// has kind 0, which would otherwise pass for a mesh shape.
bool IPhysics::GetColliderShape(Tarvo::Component&, ColliderShapeRecord&) { return false; }
// Clears rather than leaves the array, so a caller that reuses one holding three colliders from an
// earlier query gets none, not three stale ones.
void IPhysics::GetColliders(GameObject&, bool, dynamic_array<Tarvo::Component*>& out) { out.clear(); }
void IPhysics::SetRigidbodyState(Tarvo::Component&, const RigidbodyStateRecord&) {}
// Overwrites the whole record, so nothing the caller had in it survives. As the default setter
// drops its state, a position that was set cannot be read back.
void IPhysics::GetRigidbodyState(Tarvo::Component&, RigidbodyStateRecord& out) { out = RigidbodyStateRecord(); }
Vector3f IPhysics::GetRigidbodyVelocity(Tarvo::Component&) { return Vector3f(0.0f, 0.0f, 0.0f); }
// False is also the answer for an ordinary moving body, so it does not tell a caller whether a
// body exists.
bool IPhysics::IsRigidbodyKinematic(Tarvo::Component&) { return false; }
int32_t IPhysics::GetColliderMaterial(Tarvo::Component&) { return 0; }
// Never calls the collector, so a hit count the caller keeps in the context stays at its starting
// value.
void IPhysics::OverlapBox(const Vector3f&, const Vector3f&, const Quaternionf&, int32_t, int32_t, void (*)(Tarvo::Component&, void*), void*) {}
int32_t IPhysics::GetMeshColliderMesh(Tarvo::Component&) { return 0; }
void* IPhysics::CreatePhysicsMeshFromSource(Mesh&, bool, bool, const Matrix4x4f&, uint32_t, float) { return nullptr; }
// An empty array is how failure is reported, so bytes left from an earlier cook must not remain.
void IPhysics::CookMeshToBytes(Mesh&, bool, bool, bool, dynamic_array<uint8_t>& bytes) { bytes.clear(); }
// The release defaults can be empty because the create defaults answer null and leave nothing to
// free. An implementation that overrides a create method needs the matching release too, or its
// objects are never freed through this interface.
void IPhysics::ReleaseHeightField(PhysicsLib::HeightField*) {}
PhysicsLib::HeightField* IPhysics::CreateHeightField(const PhysicsLib::HeightFieldDesc&) { return nullptr; }
void IPhysics::ReleaseTriangleMesh(PhysicsLib::TriangleMesh*) {}
void IPhysics::ReleaseConvexMesh(PhysicsLib::ConvexMesh*) {}
void* IPhysics::CreateMeshFromCookedBytes(bool, const uint8_t*, uint32_t) { return nullptr; }

IBuiltinResourceManager* GetBuiltinResourceManager() { return s_BuiltinResourceManager; }
void SetBuiltinResourceManager(IBuiltinResourceManager* manager) { s_BuiltinResourceManager = manager; }

int32_t IMeshModule::GetMeshInstanceID(Tarvo::Component&) { return 0; }
int32_t IMeshModule::GetSkinnedMeshInstanceID(Tarvo::Component&) { return 0; }
IMeshModule* GetMeshModule() { return s_MeshModule; }
void SetMeshModule(IMeshModule* module) { s_MeshModule = module; }

IShaderModule* GetShaderModule() { return s_ShaderModule; }
void SetShaderModule(IShaderModule* module) { s_ShaderModule = module; }

IRendererMaterials* GetRendererMaterials() { return s_RendererMaterials; }
void SetRendererMaterials(IRendererMaterials* materials) { s_RendererMaterials = materials; }

// Has external linkage, unlike the pointers in the unnamed namespace: other files can read it
// without a getter call, so its name and type are part of the interface.
IGfxDevice* g_GfxDevice = nullptr;
void SetIGfxDevice(IGfxDevice* device) { g_GfxDevice = device; }

GfxAsyncUploadFunction GetGfxAsyncUploadFunction() { return s_GfxAsyncUploadFunction; }
void SetGfxAsyncUploadFunction(GfxAsyncUploadFunction function) { s_GfxAsyncUploadFunction = function; }
// Replaces both functions in one call; passing null for one turns off that step alone.
void SetGfxDeviceSceneFunctions(GfxDeviceFunction waitAsyncRenderJobs, GfxDeviceFunction invalidateState)
{
    s_GfxWaitAsyncRenderJobs = waitAsyncRenderJobs;
    s_GfxInvalidateState = invalidateState;
}
void GfxWaitAsyncRenderJobs()
{
    // Both tests are needed: the device is dereferenced to form the argument, and the function may
    // not be set yet. If either is null this returns without waiting, and the caller is not told.
    if (g_GfxDevice != nullptr && s_GfxWaitAsyncRenderJobs != nullptr)
        s_GfxWaitAsyncRenderJobs(*g_GfxDevice);
}
void GfxInvalidateState()
{
    // The device is read at call time, so after SetIGfxDevice the next call goes to the new one.
    if (g_GfxDevice != nullptr && s_GfxInvalidateState != nullptr)
        s_GfxInvalidateState(*g_GfxDevice);
}
IGfxDeviceFrameOperations* g_GfxDeviceFrameOperations = nullptr;
void SetGfxDeviceFrameOperations(IGfxDeviceFrameOperations* operations) { g_GfxDeviceFrameOperations = operations; }

IQualityUploadSettings* GetQualityUploadSettings() { return s_QualityUploadSettings; }
void SetQualityUploadSettings(IQualityUploadSettings* settings) { s_QualityUploadSettings = settings; }

IProceduralMaterials* GetProceduralMaterials() { return s_ProceduralMaterials; }
void SetProceduralMaterials(IProceduralMaterials* materials) { s_ProceduralMaterials = materials; }

ITextureModule* GetTextureModule() { return s_TextureModule; }
void SetTextureModule(ITextureModule* module) { s_TextureModule = module; }

ITextureUploads* GetTextureUploads() { return s_TextureUploads; }
void SetTextureUploads(ITextureUploads* uploads) { s_TextureUploads = uploads; }

IRenderLoop* g_RenderLoop = nullptr;
void SetRenderLoop(IRenderLoop* renderLoop) { g_RenderLoop = renderLoop; }

IOnScreenKeyboard* GetOnScreenKeyboard() { return s_OnScreenKeyboard; }
void SetOnScreenKeyboard(IOnScreenKeyboard* keyboard) { s_OnScreenKeyboard = keyboard; }

IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* audio) { s_Audio = audio; }

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { s_AnimationStateNetworkProvider = provider; }

IEnlighten* GetIEnlighten() { return s_Enlighten; }
void SetIEnlighten(IEnlighten* enlighten) { s_Enlighten = enlighten; }

IIMGUI* GetIIMGUI() { return s_IMGUI; }
void SetIIMGUI(IIMGUI* imgui) { s_IMGUI = imgui; }

IParticleSystem* GetIParticleSystem() { return s_ParticleSystem; }
void SetIParticleSystem(IParticleSystem* particleSystem) { s_ParticleSystem = particleSystem; }

IPhysics2D* GetIPhysics2D() { return s_Physics2D; }
void SetIPhysics2D(IPhysics2D* physics2D) { s_Physics2D = physics2D; }

IRaycast* GetIRaycast() { return s_Raycast; }
void SetIRaycast(IRaycast* raycast) { s_Raycast = raycast; }

TextRendering::ITextRendering* GetITextRendering() { return s_TextRendering; }
void SetITextRendering(TextRendering::ITextRendering* textRendering) { s_TextRendering = textRendering; }

ILightModule* GetLightModule() { return s_LightModule; }
void SetLightModule(ILightModule* module) { s_LightModule = module; }

ILODGroupManager* GetLODGroupManager() { return s_LODGroupManager; }
void SetLODGroupManager(ILODGroupManager* manager) { s_LODGroupManager = manager; }

IPlayerPreferences* GetPlayerPreferences() { return s_PlayerPreferences; }
void SetPlayerPreferences(IPlayerPreferences* preferences) { s_PlayerPreferences = preferences; }

// Null on every call, with no variable behind it, so callers always take their path for an absent
// manager.
ITerrainManager* GetITerrainManager() { return nullptr; }
IOcclusionCulling* GetIOcclusionCulling() { return nullptr; }
namespace
{
// Belongs to the same unnamed namespace as the pointers at the top, so it is equally private to
// this file.
IVRDevice* s_VRDevice = nullptr;
}
IVRDevice* GetIVRDevice() { return s_VRDevice; }
void SetIVRDevice(IVRDevice* device) { s_VRDevice = device; }

// Ignores the camera and the eye index, so both eyes get the same view with no offset between
// them.
Matrix4x4f IVRDevice::GetEyeViewMatrix(Camera&, int32_t)
{
    Matrix4x4f identity;
    // The matrix is returned by value, so the result is copied out before the local goes away; a
    // reference return type would dangle.
    return identity.SetIdentity();
}

Matrix4x4f IVRDevice::GetEyeProjectionMatrix(Camera&, int32_t)
{
    Matrix4x4f identity;
    return identity.SetIdentity();
}

// Writes both outputs, so the caller need not initialise them. A point such as (2, 3, 4) passes
// through either matrix unchanged.
void IVRDevice::GetCullingMatrices(Camera&, Matrix4x4f& worldToCamera, Matrix4x4f& projection)
{
    worldToCamera.SetIdentity();
    projection.SetIdentity();
}

// Does not look at the rectangle: 1920 by 1080 also answers 1, not about 1.78.
float IVRDevice::GetEyeAspect(int32_t, const Rectf&)
{
    return 1.0f;
}
