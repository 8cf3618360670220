// A script component's "OnRenderImage" as an image filter of the camera on
// its GameObject: registered while the component is enabled, called by the
// camera's filter chain with the source and destination textures.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraImageEffectsHook.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// The plain function that the camera's filter list stores. The cast is checked at run time, and a
// behaviour that is not a script component is ignored.
void CallScriptImageFilter(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination)
{
    if (MonoBehaviour* script = dynamic_cast<MonoBehaviour*>(behaviour))
        script->RenderImageFilter(source, destination);
}

// An attribute class the registry does not hold counts as not carried.
bool ImageEffectMethodCarries(const ScriptMethodInfo* method, EngineScriptClassEntry attribute)
{
    const ScriptClass* attributeClass = GetEngineScriptClasses().Class(attribute);
    return attributeClass != nullptr && Scripting::MethodHasAttribute(method, attributeClass);
}

// Null both for a behaviour without a GameObject and for a GameObject without a camera.
Camera* ImageEffectCamera(const MonoBehaviour& behaviour)
{
    const GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord())) : nullptr;
}

}

// Does nothing when the script has no OnRenderImage or there is no camera yet;
// AddCameraImageEffects covers a camera that arrives later.
void MonoBehaviour::AddImageEffect()
{
    if (!HasMethod(kRenderImageSlot))
        return;
    Camera* camera = ImageEffectCamera(*this);
    if (camera == nullptr)
        return;
    const ScriptMethodInfo* method = GetMethod(kRenderImageSlot).method;
    // The two attributes act separately: the LDR one is stored in the filter, the opaque one picks
    // the list. A method carrying both lands in the opaque list with the flag true, and one
    // carrying neither lands in the final list with it false.
    const ImageFilter filter{ this, &CallScriptImageFilter, ImageEffectMethodCarries(method, kEngineScript_ImageEffectTransformsToLDR) };
    camera->AddImageFilter(filter, ImageEffectMethodCarries(method, kEngineScript_ImageEffectOpaque));
}

void MonoBehaviour::RemoveImageEffect()
{
    if (GetInstance() == nullptr || !HasMethod(kRenderImageSlot))
        return;
    // The flag is false here whatever attributes the method carries, so it need not equal the
    // value stored by AddImageEffect.
    if (Camera* camera = ImageEffectCamera(*this))
        camera->RemoveImageFilter(ImageFilter{ this, &CallScriptImageFilter, false });
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    if (GetInstance() == nullptr)
        return;
    // Read before Start runs, because Start is script code and may destroy this behaviour; the
    // check after it needs the ID without touching the object.
    const int32_t instanceID = GetInstanceID();
    CallDelayedStartIfNeeded();
    if (!IsAliveAfterCall(this, instanceID) || !HasMethod(kRenderImageSlot))
        return;
    ScriptInvocation invocation(GetInstance(), GetMethod(kRenderImageSlot).method);
    invocation.contextInstanceID = instanceID;
    // The order of these two calls is the parameter order of OnRenderImage: source, then
    // destination.
    invocation.AddObject(Scripting::GetScriptingWrapper(source));
    invocation.AddObject(Scripting::GetScriptingWrapper(destination));
    invocation.Invoke();
}

// Registers the filters of scripts that were on the GameObject before the camera. AddImageEffect
// looks the camera up through the GameObject again, so the parameter serves just to reach the
// components.
void MonoBehaviour::AddCameraImageEffects(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObject();
    if (gameObject == nullptr)
        return;
    for (int32_t i = 0, count = gameObject->GetComponentCount(); i < count; ++i)
    {
        Tarvo::Component* component = gameObject->GetComponentAt(i);
        // The type check is what makes the static_cast below valid.
        if (component == nullptr || !component->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
        // An enabled component that is not yet added to its manager is passed over, just like a
        // disabled one.
        if (behaviour.GetEnabled() && behaviour.IsAddedToManager())
            behaviour.AddImageEffect();
    }
}
