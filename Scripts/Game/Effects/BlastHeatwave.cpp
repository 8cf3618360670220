/*
 * Distorts the view with a plane that turns to the camera and grows while its effect weakens.
 * Explode builds the plane and a material for it, and from then on Update steps both through
 * AnimatePlane until the duration has passed and the plane is destroyed. On a device without image
 * effects nothing is built and no delay is started.
 */
#include "Scripts/Game/Effects/BlastActionParts.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void BlastHeatwave::Reset() { duration = defaultDuration; }

    void BlastHeatwave::MakePlane()
    {
        startSize = 0.0f;
        // A size of 3 makes the plane grow to a scale of 30.
        endSize = size * 10.0f;
        // The plane needs a material of its own, because AnimatePlane writes the fading distortion
        // into it; writing to the composer's material would change it for its other users.
        planeMaterial = New<Material>(Shader::Find(String::NewFromUTF8(GameTexts::kBlastDistortionShader)));
        plane = GameObject::CreatePrimitive(PrimitiveType::Plane);
        plane->set_name(String::NewFromUTF8(GameTexts::kBlastHeatwavePlaneName));
        plane->get_transform()->set_parent(get_transform());
        // The plane only bends the view; nothing collides with it.
        Object::Destroy(plane->GetComponent<Collider>());
        // Looked up once and then kept, so later explosions use the same source. If the composer
        // has none either, the new material keeps the shader's own values.
        if (!sourceMaterial)
            if (Ref<Blast> blast = GetBlast())
                sourceMaterial = blast->heatwaveMaterial;
        if (sourceMaterial)
            planeMaterial->CopyPropertiesFromMaterial(sourceMaterial);
        plane->GetComponent<Renderer>()->set_material(planeMaterial);
    }

    void BlastHeatwave::Explode()
    {
        if (!SystemInfo::get_supportsImageEffects() || minDetail > detail || !active || !BlastDelay::Request(*this, delayPending, delayRemaining))
            return;
        MakePlane();
        BlastDelay::Clear(delayPending, delayRemaining);
    }

    void BlastHeatwave::AnimatePlane()
    {
        Ref<Transform> transform = plane->get_transform();
        // The plane's face looks along its local up axis, so up is what gets turned toward the
        // camera. Without a main camera the rotation is left alone.
        if (Ref<Camera> camera = Camera::get_main())
            transform->set_rotation(Quaternion::FromToRotation(Vector3::get_up(), camera->get_transform()->get_position() - transform->get_position()));
        transform->set_localPosition(offset + Vector3::get_forward() * zOffset);
        elapsed += Time::get_deltaTime();
        // After 0.1 of 0.25 seconds progress is 0.4: a plane growing to 10 is at scale 4, and a
        // distortion of 64 is down to 38.4.
        progress = elapsed / duration;
        currentSize = Mathf::Lerp(startSize, endSize, progress);
        planeMaterial->SetFloat(String::NewFromUTF8(GameTexts::kBlastDistortionProperty), (1.0f - progress) * distortion);
        transform->set_localScale(Vector3(currentSize, currentSize, currentSize));
        if (elapsed > duration)
            Object::Destroy(plane);
    }

    void BlastHeatwave::Update()
    {
        // Runs before the animation, so a plane made by a delayed explosion is placed and scaled
        // in the same frame.
        if (BlastDelay::CountDown(delayPending, delayRemaining))
            Explode();
        if (plane)
            AnimatePlane();
    }
}
