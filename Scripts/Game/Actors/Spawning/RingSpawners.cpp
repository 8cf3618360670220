/*
 * Places a full ring of instances in one go at start. Both Start methods call SpawnRing and differ
 * only in the flag that asks for the turn towards the parent.
 */
#include "Scripts/Game/Actors/Spawning/RingSpawners.h"

#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void RingSpawner::SpawnRing(bool faceParent)
    {
        const Ref<Transform> own = get_transform();
        // A count of 8 gives steps of 45 degrees, so the instances stand at 0, 45 and so on up to
        // 315. With a count of 0 the loop creates nothing.
        const Quaternion step = Quaternion::AngleAxis(360.0f / static_cast<float>(count), own->get_forward());
        Quaternion turn = Quaternion::get_identity();
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector3 offset = turn * (own->get_up() * radius);
            const Vector3 centre = parent ? parent->get_position() : own->get_position();
            Ref<GameObject> instance = Object::Instantiate(prefab, centre + offset, Quaternion::get_identity());
            instance->get_transform()->set_parent(parent ? parent : own);
            // There is nothing to face without a parent, so the facing variant then places its
            // ring just as the plain one does.
            if (faceParent && parent)
                instance->get_transform()->LookAt(parent, Vector3::get_up());
            turn = turn * step;
        }
    }

    void RingSpawner::Start() { SpawnRing(false); }

    void RingSpawnerFacing::Start() { SpawnRing(true); }
}
