/*
 * Moves or turns the component's own object a little each frame. The camera-facing classes look
 * their target up once in Start and reuse the stored transform in Update, so a later change of
 * main camera is not followed.
 */
#include "Scripts/Game/Scene/SceneMotion.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void Rotator::Update()
    {
        const float step = Time::get_deltaTime();
        get_transform()->Rotate(speedX * step, speedY * step, speedZ * step);
    }

    void EaseToTarget::Update()
    {
        Ref<Transform> transform = get_transform();
        // With a frame time of 0.02 s the factor is 0.03, so an object 10 units away moves 0.3 and
        // the steps shrink with the distance left.
        Vector3 position = Vector3::Lerp(transform->get_position(), target, 1.5f * Time::get_deltaTime());
        if (Mathf::Abs(target.x - position.x) < 0.05f)
            position.x = target.x;
        transform->set_position(position);
    }

    void EaseToTarget::DestroyIfTagged(const Ref<Component>& component)
    {
        if (component->CompareTag(String::NewFromUTF8(GameTexts::kEaseRemovableTag)))
            Object::Destroy(component->get_gameObject());
    }

    void FaceMainCamera::Start() { target = Camera::get_main()->get_transform(); }

    void FaceMainCamera::Update() { get_transform()->LookAt(target); }

    void FaceCameraAnchor::Start() { target = Camera::get_main()->get_transform()->Find(String::NewFromUTF8(GameTexts::kCameraAnchorName)); }

    void FaceCameraAnchor::Update() { get_transform()->LookAt(target); }

    void FaceCameraAnchorFlat::Update()
    {
        // The base look must come first, since it sets the rotation whose x is read below; target
        // comes from the inherited Start.
        FaceCameraAnchor::Update();
        Ref<Transform> transform = get_transform();
        transform->set_eulerAngles(Vector3(0, 0, transform->get_eulerAngles().x));
    }
}
