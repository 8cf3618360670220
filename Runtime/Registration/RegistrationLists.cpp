/*
 * Names, in three functions, the modules, script-callable internal calls and classes that make up
 * this player, and hands those functions to the lower layers through a hook.
 * InstallRegistrationLists passes on pointers and registers nothing itself; the work happens when
 * the receiver calls a list. The class list also installs the adapter that lets engine code read
 * and write the shell's player preferences. A new subsystem takes part by getting a line in each
 * list it has something for.
 */
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/Connect/AnalyticsModule.h"
#include "Runtime/Animation/Animator/AnimatorParameters.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Module/AnimationModule.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Classes/Engine/PlayerPrefs.h"
#include "Classes/Engine/PlayerPrefsBindings.h"
#include "Classes/Services/GameCenter/GameCenterBindings.h"
#include "Classes/Services/Notifications/NotificationBindings.h"
#include "Classes/Services/Share/ShareBindings.h"
#include "Classes/Services/Video/MediaReadBufferPool.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Rendering/Blit/BlitModule.h"
#include "Runtime/Rendering/Effects/EffectsModule.h"
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/CameraRegistration.h"
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureModule.h"
#include "Runtime/Graphics/GraphicsRegistration.h"
#include "Runtime/IMGUI/IMGUIBindings.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/LightingRegistration.h"
#include "Runtime/Mono/DebugLogBindings.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WebRequest/WebRequestBindings.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/ParticleSystem/Bindings/ParticleSystemBindings.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleBindings.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleModule.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"
#include "Runtime/Scripting/NativeValueWrapperBindings.h"
#include "Runtime/Scripting/Bindings/MathBindings.h"
#include "Runtime/Analytics/Bindings/AnalyticsBindings.h"
#include "Runtime/Scripting/Bindings/AnimatorHashBindings.h"
#include "Runtime/Scripting/Bindings/ApplicationBindings.h"
#include "Runtime/Scripting/Bindings/FilePrefsBindings.h"
#include "Runtime/Scripting/Bindings/AsyncOperationBindings.h"
#include "Runtime/Scripting/Bindings/BehaviourBindings.h"
#include "Runtime/Scripting/Bindings/ComponentBindings.h"
#include "Runtime/Scripting/Bindings/CullingGroupBindings.h"
#include "Runtime/Scripting/Bindings/CursorBindings.h"
#include "Runtime/Scripting/Bindings/GameObjectBindings.h"
#include "Runtime/Scripting/Bindings/InputBindings.h"
#include "Runtime/Scripting/Bindings/KeyboardBindings.h"
#include "Runtime/Scripting/Bindings/LayerMaskBindings.h"
#include "Runtime/Scripting/Bindings/ObjectBindings.h"
#include "Runtime/Scripting/Bindings/ProfilerBindings.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Scripting/Bindings/RandomBindings.h"
#include "Runtime/Scripting/Bindings/ResourcesBindings.h"
#include "Runtime/Scripting/Bindings/SceneBindings.h"
#include "Runtime/Scripting/Bindings/ScreenBindings.h"
#include "Runtime/Scripting/Bindings/TimeBindings.h"
#include "Runtime/Scripting/Bindings/RectTransformBindings.h"
#include "Runtime/Scripting/Bindings/TransformBindings.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/UI/UIModule.h"

namespace
{
// The shell keeps the player preferences; engine code below it reads them
// through the seam.
class ShellPlayerPreferences : public IPlayerPreferences
{
public:
    // The seam takes plain C strings while PlayerPrefs is handed core::string, so a temporary is
    // built from the key on each call. The default is passed along, and PlayerPrefs decides when
    // it applies.
    int32_t GetInt(const char* key, int32_t def) override { return PlayerPrefs::GetInt(core::string(key), def); }
    core::string GetString(const char* key, const core::string& def) override { return PlayerPrefs::GetString(core::string(key), def); }
    // The result is PlayerPrefs' own answer, so a caller can tell a refused write from an accepted
    // one.
    bool SetString(const char* key, const core::string& value) override { return PlayerPrefs::SetString(core::string(key), value); }
    // Saving is a step separate from SetString and goes to PlayerPrefs::Sync.
    void Save() override { PlayerPrefs::Sync(); }
};
}

// Runs without conditions, in the order written. The direct calls also tie each module's code into
// the program: a linker may leave out an object file of a static library that nothing refers to,
// so a module that relied on its own static initialiser could vanish unnoticed. A module left out
// here has to be left out of the other two lists too where they name its parts.
void RegisterStaticallyLinkedModules()
{
    RegisterJsonSerializeModule();
    RegisterCameraModule();
    RegisterBlitModule();
    RegisterEffectsModule();
    RegisterLightingModule();
    RegisterCustomRenderTextureModule();
    RegisterShaderRenderingModule();
    RegisterPhysics2DModule();
    RegisterPhysicsModule();
    RegisterUIModule();
    RegisterTextRenderingModule();
    RegisterIMGUIModule();
    RegisterNetworkModule();
    RegisterLegacyParticleModule();
    RegisterAnalyticsModule();
    RegisterParticleSystemModule();
    // Has a line in this list alone: it brings neither internal calls nor classes of its own
    // below.
    RegisterMediaReadBufferPool();
    RegisterAnimationModule();
    RegisterAudioModule();
}

// Connects script-side methods to native code, one call for each group. The groups are finer than
// the modules: animation is one module above but has separate calls here for animation and
// animator, and the particle system's line is named RegisterParticleBindings although its module
// and class lines say ParticleSystem. Look for a subsystem under such variants before adding a
// line.
void RegisterAllInternalCalls()
{
    RegisterObjectInternalCalls();
    RegisterDebugLogBindings();
    RegisterMonoBehaviourInternalCalls();
    RegisterTimeBindings();
    RegisterObjectBindings();
    RegisterGameObjectBindings();
    RegisterComponentBindings();
    RegisterBehaviourBindings();
    RegisterScriptableObjectBindings();
    RegisterCursorBindings();
    RegisterCullingGroupBindings();
    RegisterNativeValueWrapperBindings();
    RegisterMathBindings();
    RegisterTransformBindings();
    RegisterRectTransformBindings();
    RegisterCameraBindings();
    RegisterResourcesBindings();
    RegisterSceneBindings();
    RegisterInputBindings();
    RegisterKeyboardBindings();
    RegisterScreenBindings();
    RegisterApplicationBindings();
    RegisterSystemInfoBindings();
    RegisterFilePrefsBindings();
    RegisterQualitySettingsBindings();
    RegisterAsyncOperationBindings();
    RegisterAssetBundleRequestBindings();
    RegisterProfilerBindings();
    RegisterPlayableHandleBindings();
    // The shell keeps the preferences, so it registers their calls.
    RegisterPlayerPrefsBindings();
    RegisterRandomBindings();
    RegisterLayerMaskBindings();
    RegisterAnimatorHashBindings();
    // No analytics manager: events are built, never sent.
    RegisterAnalyticsBindings();
    RegisterMeshBindings();
    RegisterMeshFilterBindings();
    RegisterRendererBindings();
    RegisterLightBindings();
    RegisterSpriteBindings();
    RegisterMaterialBindings();
    RegisterMaterialPropertyBindings();
    RegisterShaderBindings();
    RegisterTextureBindings();
    RegisterGraphicsBindings();
    RegisterGLBindings();
    RegisterGizmosBindings();
    RegisterLegacyGUIBindings();
    RegisterIMGUIBindings();
    RegisterPhysicsInternalCalls();
    RegisterPhysics2DInternalCalls();
    RegisterCanvasBindings();
    RegisterFontBindings();
    RegisterTextGeneratorBindings();
    RegisterTextMeshBindings();
    RegisterGUITextBindings();
    RegisterWebRequestBindings();
    RegisterLegacyParticleBindings();
    RegisterParticleBindings();
    RegisterAudioBindings();
    RegisterAnimationBindings();
    RegisterAnimatorBindings();
    // These three services consist of calls alone; neither the module list nor the class list
    // mentions them.
    RegisterNotificationBindings();
    RegisterGameCenterBindings();
    RegisterShareBindings();
}

// Makes the library classes known to the object model, scripting classes first. The split again
// differs from the modules: animation has one line for clips and one for the animator, while the
// blit and effects modules have none.
void RegisterLibraryClasses()
{
    RegisterMonoManagerClass();
    RegisterScriptAssetClasses();
    RegisterMonoBehaviourClass();
    RegisterGraphicsClasses();
    RegisterCameraClasses();
    RegisterLightingClasses();
    RegisterPhysics2DClasses();
    RegisterPhysicsClasses();
    RegisterTextRenderingClasses();
    RegisterUIClasses();
    RegisterAnimationClipClasses();
    RegisterAnimatorClasses();
    RegisterLegacyParticleClasses();
    RegisterNetworkClasses();
    RegisterAnalyticsClasses();
    RegisterAudioClasses();
    RegisterParticleSystemClasses();
    // A local static is built at the first call and lives until the program ends, so the pointer
    // handed over stays valid. The adapter has no fields, and running this list again would pass
    // the same object.
    static ShellPlayerPreferences s_Preferences;
    SetPlayerPreferences(&s_Preferences);
}

// Has to run before anything asks for the lists.
void InstallRegistrationLists()
{
    // Filled by position: modules, internal calls, classes. The three functions have the same
    // signature, so the compiler would accept a swapped pair and the wrong list would run at each
    // stage.
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryClasses };
    // Passes an address, which is why the lists are static: they must still be there when the
    // functions are called later.
    SetRegistrationLists(&s_Lists);
}
