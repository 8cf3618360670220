/*
 * Builds and shapes the particle bursts that the explosion parts fire. A part calls Build and
 * FollowComposer from its Init; before an explosion it calls Refresh, with the placing and
 * colouring helpers around it, and then fires the burst itself. Nothing is remembered here between
 * calls: the state lives in the part, its child object and the burst.
 */
#include "Scripts/Game/Effects/BlastBursts.h"

#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace BlastBursts
    {
        // The child comes back through the reference and the burst as the result; the parts keep
        // both, since later steps move the child and fire the burst.
        Ref<ParticleBurst> Build(BlastPart& part, const char* name, Ref<GameObject>& child, const Ref<Material>& material, bool identityRotation)
        {
            child = New<GameObject>(String::NewFromUTF8(name));
            Ref<ParticleBurst> burst = child->AddComponent<ParticleBurst>();
            Ref<Transform> transform = child->get_transform();
            // The parent is set first because the local rotation and position below are measured
            // from it.
            transform->set_parent(part.get_transform());
            if (identityRotation)
                transform->set_localRotation(Quaternion::get_identity());
            transform->set_localPosition(part.offset);
            burst->material = material;
            return burst;
        }

        // This copies the settings, so a later change on the composer needs another call. Without
        // a composer the burst keeps its own.
        void FollowComposer(BlastPart& part, ParticleBurst& burst, bool upwardBias)
        {
            Ref<Blast> blast = part.GetBlast();
            if (!blast)
                return;
            burst.worldSpace = blast->worldSpaceParticles;
            if (upwardBias)
                burst.upwardBias = blast->upwardBias;
        }

        // With wipe, an empty from empties the field too.
        void TakeMaterial(Ref<Material>& field, const Ref<Material>& from, bool wipe)
        {
            if (wipe || !field)
                field = from;
        }

        // The part's colour is written here, so a caller wanting another one, like the fireball's
        // shadow, must set it afterwards. Settings not listed, such as force, sizeGrow and
        // upwardBias, keep their earlier values.
        void Refresh(const BlastPart& part, ParticleBurst& burst, const Shape& shape)
        {
            burst.color = part.color;
            burst.size = part.size;
            burst.delayMin = part.delayMin;
            burst.delayMax = part.delayMax;
            burst.duration = shape.duration;
            burst.durationVariation = shape.durationVariation;
            burst.timeScale = shape.timeScale;
            burst.detail = shape.detail;
            burst.count = shape.count;
            burst.minSize = shape.minSize;
            burst.sizeVariation = shape.sizeVariation;
            burst.velocity = shape.velocity;
            burst.startRadius = shape.startRadius;
        }

        // Replaces the unscaled offset Build used: (0, 1, 0) at size 10 puts the child at (0, 10,
        // 0).
        void PlaceScaled(const BlastPart& part, const Ref<GameObject>& child)
        {
            child->get_transform()->set_localPosition(Vector3::Scale(part.offset, Vector3(part.size, part.size, part.size)));
        }

        void FaceCamera(const Ref<GameObject>& child, Vector3 localPosition)
        {
            Ref<Transform> transform = child->get_transform();
            // Moved before turning, because the direction to the camera depends on where the child
            // stands.
            transform->set_localPosition(localPosition);
            // Without a main camera the child keeps its rotation.
            if (Ref<Camera> camera = Camera::get_main())
                transform->LookAt(camera->get_transform());
        }

        void Animate(ParticleBurst& burst, const Color (&keys)[ParticleBurst::kColorKeyCount])
        {
            burst.useColorAnimation = true;
            // An array that is long enough is reused, so repeated explosions do not allocate a new
            // one.
            if (!burst.colorAnimation || burst.colorAnimation->GetLength() < ParticleBurst::kColorKeyCount)
                burst.colorAnimation = Array<Color>::New(ParticleBurst::kColorKeyCount);
            for (int32_t i = 0; i < ParticleBurst::kColorKeyCount; ++i)
                (*burst.colorAnimation)[i] = keys[i];
        }

        void PlainFade(ParticleBurst& burst) { burst.useColorAnimation = false; }

        float WholePart(float x) { return float(ScriptArithmetic::FloatToInteger<int32_t>(x)); }
    }
}
