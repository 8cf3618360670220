/*
 * Ties a camera's place in the flare manager to this component: registering looks up the Camera on
 * the same GameObject and adds it, and unregistering looks it up again to remove it. No camera
 * pointer is kept between the calls, and without a GameObject or Camera both do nothing.
 */
#include "Runtime/Rendering/Effects/FlareLayer.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

namespace
{
Camera* FindCamera(const FlareLayer& layer)
{
    GameObject* gameObject = layer.GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord())) : nullptr;
}
}

const TypeRecord* FlareLayer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* FlareLayer::GetStaticTypeRecord()
{
    return &TypeRecords::FlareLayer;
}

void FlareLayer::RegisterWithManager()
{
    if (Camera* camera = FindCamera(*this))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::UnregisterFromManager()
{
    if (Camera* camera = FindCamera(*this))
        GetFlareManager().RemoveCamera(*camera);
}

void RegisterFlareLayerClass()
{
    SetClassFactory(TypeRecords::FlareLayer, &ObjectFactoryOf<FlareLayer>, sizeof(FlareLayer));
}
