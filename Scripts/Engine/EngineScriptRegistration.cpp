/*
 * Registers the engine's script classes with the script runtime, tying script names given as
 * strings to C++ classes, fields and methods. One registration object for the engine image passes
 * through the whole function: most areas add their classes through a helper of their own, while
 * small classes are added in place. Order matters where one class builds on another, so a parent
 * or enclosing class goes first. Nothing is checked along the way; the errors are counted in the
 * registration and returned at the end.
 */
#include "Scripts/Engine/EngineScriptRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/ApiCompatibilityVersionAttribute.h"
#include "Scripts/Engine/Application/ApplicationRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/BuildManifestObject.h"
#include "Scripts/Engine/CollectionsAttributes.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/EventRegistration.h"
#include "Scripts/Engine/FieldAttributes.h"
#include "Scripts/Engine/Helpers/HelperRegistration.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/IMGUIRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/InputRegistration.h"
#include "Scripts/Engine/Input/SendMouseEvents.h"
#include "Scripts/Engine/Logging/LoggingRegistration.h"
#include "Scripts/Engine/Math/MathfRegistration.h"
#include "Scripts/Engine/Math/ValueTypeRegistration.h"
#include "Scripts/Engine/Mesh/MeshRegistration.h"
#include "Scripts/Engine/NativeValues/NativeValueRegistration.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/Engine/Text/TextGenerator.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Objects/ObjectRegistration.h"
#include "Scripts/Engine/Networking/WWW.h"
#include "Scripts/Engine/iOS/Notifications.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterPlatform.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Scripts/Engine/SocialPlatforms/SocialData.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Rendering/CullingGroup.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Rendering/RenderPipeline.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/SpriteDataUtility.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Engine/SetupCoroutine.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/TarvoException.h"
#include "Scripts/Engine/TarvoString.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Engine/UI/UIRegistration.h"
#include "Scripts/Engine/Analytics/Analytics.h"
#include "Scripts/Engine/Analytics/AnalyticsTracker.h"
#include "Scripts/Engine/Analytics/RemoteSettings.h"
#include "Scripts/Engine/BuildManifest.h"
#include "Scripts/Engine/Json/JsonText.h"
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Director/Playables.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"

// Returns the error count of the registration. No step here tests the count, so the function goes
// on to later classes after an error has been counted.
int32_t RegisterEngineScriptClasses()
{
    using namespace TarvoEngine;
    // Every class below belongs to this one image. The helpers must be given this same object,
    // since the final count is read from it alone.
    ScriptRegistration r(kEngineImage);
    RegisterObjectScriptClasses(r);
    // The builder is kept in a variable because MonoBehaviour's methods are added in two steps:
    // the chain below and then the coroutine helper.
    ScriptClassBuilder<MonoBehaviour> monoBehaviour = r.Class<MonoBehaviour>("TarvoEngine", "MonoBehaviour");
    // CancelInvoke and IsInvoking are overloaded, so a plain member pointer would be ambiguous as
    // a template argument; the cast picks one overload by its signature. Both overloads share one
    // script name, which leaves the parameters to tell them apart: CancelInvoke() against
    // CancelInvoke(String). Giving Invoke or another uncast method here an overload would call for
    // the same kind of cast.
    monoBehaviour.Method<&MonoBehaviour::get_useGUILayout>("get_useGUILayout")
        .Method<&MonoBehaviour::set_useGUILayout>("set_useGUILayout")
        .Method<&MonoBehaviour::print>("print")
        .Method<&MonoBehaviour::Invoke>("Invoke")
        .Method<&MonoBehaviour::InvokeRepeating>("InvokeRepeating")
        .Method<static_cast<void (MonoBehaviour::*)()>(&MonoBehaviour::CancelInvoke)>("CancelInvoke")
        .Method<static_cast<void (MonoBehaviour::*)(const Ref<String>&)>(&MonoBehaviour::CancelInvoke)>("CancelInvoke")
        .Method<static_cast<bool (MonoBehaviour::*)()>(&MonoBehaviour::IsInvoking)>("IsInvoking")
        .Method<static_cast<bool (MonoBehaviour::*)(const Ref<String>&)>(&MonoBehaviour::IsInvoking)>("IsInvoking");
    // Takes the builder instead of the registration, so the coroutine methods join the
    // MonoBehaviour class opened above rather than a second entry.
    RegisterMonoBehaviourCoroutineMethods(monoBehaviour);
    RegisterTransformScriptClasses(r);
    RegisterRectTransformScriptClasses(r);
    RegisterEngineValueTypes(r);
    RegisterNativeValueScriptClasses(r);
    RegisterMeshScriptClasses(r);
    RegisterMathfScriptClasses(r);
    RegisterRandomScriptClasses(r);
    RegisterNetworkingScriptClasses(r);
    RegisterNotificationScriptClasses(r);
    RegisterGameCenterRecordScriptClasses(r);
    RegisterSocialDataScriptClasses(r);
    RegisterGameCenterPlatformScriptClasses(r);
    RegisterTimeScriptClasses(r);
    // A Class call with nothing chained to it gives the class its namespace and name but adds no
    // method or field here.
    r.Class<TarvoException>("TarvoEngine", "TarvoException");
    r.Class<MissingReferenceException>("TarvoEngine", "MissingReferenceException");
    // The string is the name scripts see and the member pointer is what runs. Renaming the C++
    // method leaves the string as it was, so the two have to be kept in step by hand.
    r.Class<TarvoString>("TarvoEngine", "TarvoString").Method<&TarvoString::Format>("Format");
    RegisterLoggingScriptClasses(r);
    RegisterHelperScriptClasses(r);
    RegisterEventScriptClasses(r);
    RegisterYieldInstructionScriptClasses(r);
    RegisterApplicationScriptClasses(r);
    RegisterResourcesScriptClasses(r);
    RegisterSceneScriptClasses(r);
    RegisterInputScriptClasses(r);
    RegisterCameraScriptClasses(r);
    RegisterSendMouseEventsScriptClasses(r);
    RegisterAudioScriptClasses(r);
    RegisterPhysicsScriptClasses(r);
    RegisterPhysics2DScriptClasses(r);
    RegisterRenderingScriptClasses(r);
    // After the renderer, ParticleRenderer's parent.
    RegisterParticleScriptClasses(r);
    RegisterTextMeshScriptClasses(r);
    RegisterFontScriptClasses(r);
    RegisterTextGeneratorScriptClasses(r);
    RegisterSpriteScriptClasses(r);
    RegisterGLScriptClasses(r);
    RegisterRenderPipelineScriptClasses(r);
    RegisterCullingGroupScriptClasses(r);
    RegisterGUIScriptClasses(r);
    RegisterUIScriptClasses(r);
    RegisterGUIEventScriptClasses(r);
    RegisterIMGUIScriptClasses(r);
    r.Class<SetupCoroutine>("TarvoEngine", "SetupCoroutine")
        .Method<&SetupCoroutine::InvokeMoveNext>("InvokeMoveNext")
        .Method<&SetupCoroutine::InvokeMember>("InvokeMember");
    r.Class<Shader>("TarvoEngine", "Shader").Method<&Shader::Find>("Find").Method<&Shader::PropertyToID>("PropertyToID");
    // The field is registered as private and not serialized although the C++ member is public; the
    // flags describe it to the script runtime and don't restrict C++ code. RecreateDisplayList and
    // FireDisplaysUpdated are entry points for native code, so their names and parameters have to
    // stay as its callers expect. A method added to Display isn't registered by itself: get_main,
    // for example, has no entry in this chain.
    r.Class<Display>("TarvoEngine", "Display")
        .Field("nativeDisplay", &Display::nativeDisplay, kFieldPrivate | kFieldNotSerialized)
        .Method<&Display::RecreateDisplayList>("RecreateDisplayList")
        .Method<&Display::FireDisplaysUpdated>("FireDisplaysUpdated")
        .Method<&Display::RelativeMouseAt>("RelativeMouseAt");
    // The namespace is empty because this is a nested class, in line with the empty one in its
    // class macro; its place comes from DeclaredIn.
    ScriptClassBuilder<Display::DisplaysUpdatedDelegate> displaysUpdated = r.Class<Display::DisplaysUpdatedDelegate>("", "DisplaysUpdatedDelegate");
    // The parent is named explicitly because the direct C++ base is the DelegateOf template, while
    // the script parent is MulticastDelegate. DeclaredIn makes the full name
    // Display+DisplaysUpdatedDelegate, so Display is registered just before.
    displaysUpdated.Parent<MulticastDelegate>().DeclaredIn<Display>();
    // The delegate type adds its own members to the same builder, so they aren't listed here.
    Display::DisplaysUpdatedDelegate::RegisterScriptMembers(displaysUpdated);
    // These methods have empty bodies but are registered all the same, so a script call by name
    // finds a method and simply does nothing.
    r.Class<DrivenRectTransformTracker>("TarvoEngine", "DrivenRectTransformTracker")
        .Method<&DrivenRectTransformTracker::Add>("Add")
        .Method<&DrivenRectTransformTracker::Clear>("Clear")
        .Method<&DrivenRectTransformTracker::StopRecordingUndo>("StopRecordingUndo")
        .Method<&DrivenRectTransformTracker::StartRecordingUndo>("StartRecordingUndo");
    r.Class<ApiCompatibilityVersionAttribute>("TarvoEngine", "ApiCompatibilityVersionAttribute");
    r.Class<BuildManifestObject>("TarvoEngine", "BuildManifestObject").Method<&BuildManifestObject::SetValue>("SetValue");
    // The seven classes from here to WriteOnlyAttribute use the TarvoEngine.Collections namespace.
    // The namespace is part of the identity of a class, so a lookup of ReadOnlyAttribute under
    // plain TarvoEngine wouldn't match this entry.
    r.Class<DeallocateOnJobCompletionAttribute>("TarvoEngine.Collections", "DeallocateOnJobCompletionAttribute");
    r.Class<NativeContainerAttribute>("TarvoEngine.Collections", "NativeContainerAttribute");
    r.Class<NativeContainerSupportsAtomicWriteAttribute>("TarvoEngine.Collections", "NativeContainerSupportsAtomicWriteAttribute");
    r.Class<NativeContainerSupportsMinMaxWriteRestrictionAttribute>("TarvoEngine.Collections", "NativeContainerSupportsMinMaxWriteRestrictionAttribute");
    r.Class<ReadOnlyAttribute>("TarvoEngine.Collections", "ReadOnlyAttribute");
    r.Class<ReadWriteAttribute>("TarvoEngine.Collections", "ReadWriteAttribute");
    r.Class<WriteOnlyAttribute>("TarvoEngine.Collections", "WriteOnlyAttribute");
    RegisterSerializationAttributeScriptClasses(r);
    RegisterFieldAttributeScriptClasses(r);
    // The interface gets an entry with both of its callbacks, one for before serializing and one
    // for after deserializing, so that they can be found by name through the interface.
    r.Class<ISerializationCallbackReceiver>("TarvoEngine", "ISerializationCallbackReceiver")
        .Method<&ISerializationCallbackReceiver::OnBeforeSerialize>("OnBeforeSerialize")
        .Method<&ISerializationCallbackReceiver::OnAfterDeserialize>("OnAfterDeserialize");
    RegisterAnimatorScriptClasses(r);
    RegisterAnimationEventScriptClasses(r);
    RegisterAnimatorRecordScriptClasses(r);
    RegisterDirectorScriptClasses(r);
    RegisterAnalyticsScriptClasses(r);
    RegisterAnalyticsTrackerScriptClasses(r);
    RegisterRemoteSettingsScriptClasses(r);
    RegisterJsonTextScriptClasses(r);
    RegisterBuildManifestScriptClasses(r);
    // Read last so that the count covers every class above; a registration placed after this point
    // would never run.
    return r.GetErrorCount();
}
