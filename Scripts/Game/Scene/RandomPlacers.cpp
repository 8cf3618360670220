/*
 * Places objects by random draws when they start, and keeps followers on the tagged player every
 * frame. The anchored placers share OffsetFrom and differ in where the anchor comes from and
 * whether the result is written as a world or a local position. The draws use up one shared random
 * sequence, so changing their number or order changes every later result.
 */
#include "Scripts/Game/Scene/RandomPlacers.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<GameObject> FindPlayer() { return GameObject::FindWithTag(String::NewFromUTF8(GameTexts::kPlayerTag)); }
    }

    void CircleScatter::Start()
    {
        const float radius = Random::Range(minRadius, maxRadius);
        const Vector2 point = Random::get_unitCirclePoint();
        get_transform()->set_localPosition(Vector3(point.x * radius, point.y * radius, 0));
    }

    void BoxPlacer::Place()
    {
        // Kept in fields because Start tests the last draw against the exclusion.
        x = Random::Range(xMin, xMax);
        y = Random::Range(yMin, yMax);
        z = Random::Range(zMin, zMax);
        if (useLocalPosition)
            get_transform()->set_localPosition(Vector3(x, y, z));
        else
            get_transform()->set_position(Vector3(x, y, z));
    }

    // Three redraws at most: the fourth placement stands.
    void BoxPlacer::Start()
    {
        Place();
        // A redraw needs both x and y strictly inside the exclusion; z plays no part. With the
        // default y range of 10 to 10 and the same exclusion, y = 10 is not inside, so the first
        // placement stands.
        for (int32_t redraw = 0; redraw < 3 && x > xExcludeMin && x < xExcludeMax && y > yExcludeMin && y < yExcludeMax; ++redraw)
            Place();
    }

    Vector3 OffsetFrom(Vector3 anchor, Vector3 offsetMin, Vector3 offsetMax)
    {
        const float dx = Random::Range(offsetMin.x, offsetMax.x);
        const float dy = Random::Range(offsetMin.y, offsetMax.y);
        // The anchor's z is not added: anchor (100, 50, 9) with a fixed offset of (1, 2, 3) gives
        // (101, 52, 3).
        const float z = Random::Range(offsetMin.z, offsetMax.z);
        return Vector3(anchor.x + dx, anchor.y + dy, z);
    }

    void TagAnchoredPlacer::Start()
    {
        Ref<GameObject> anchor = GameObject::FindWithTag(String::NewFromUTF8(AnchorTag()));
        get_transform()->set_position(OffsetFrom(anchor->get_transform()->get_position(), offsetMin, offsetMax));
    }

    void OffsetScatter::Start()
    {
        Ref<Transform> transform = get_transform();
        transform->set_position(OffsetFrom(transform->get_position(), offsetMin, offsetMax));
    }

    void ParentOffsetPlacer::Start()
    {
        Ref<Transform> transform = get_transform();
        transform->set_localPosition(OffsetFrom(transform->get_parent()->get_localPosition(), offsetMin, offsetMax));
    }

    void FollowTaggedPosition::Start() { target = FindPlayer(); }

    // The search runs every frame, even with a target held.
    void FollowTaggedPosition::Update()
    {
        if (target)
        {
            Ref<Transform> followed = target->get_transform(), transform = get_transform();
            transform->set_position(followed->get_position());
            if (FollowsRotation())
                transform->set_rotation(followed->get_rotation());
        }
        // With no player found the target becomes null, and the object stays where it last was
        // until one turns up.
        target = FindPlayer();
    }
}
