/*
 * Draws a number from 1 to 4 on waking and uses it as the key for both the anchor the object moves
 * to and the marker copied later. The draw has to come before Start, which reads the chosen
 * anchor's position untested. SpawnMarker uses the anchor's own position, without the scatter.
 */
#include "Scripts/Game/Spawning/SpawnPointPicker.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // The integer range leaves out its upper end, so the + 1 lets 4 be drawn.
    void SpawnPointPicker::Awake() { choice = Random::Range(1, kAnchorCount + 1); }

    Ref<Transform> SpawnPointPicker::Anchor(int32_t number) const
    {
        const Ref<Transform> anchors[kAnchorCount] = { anchor1, anchor2, anchor3, anchor4 };
        return number >= 1 && number <= kAnchorCount ? anchors[number - 1] : Ref<Transform>();
    }

    Ref<GameObject> SpawnPointPicker::Marker(int32_t number) const
    {
        const Ref<GameObject> markers[kAnchorCount] = { marker1, marker2, marker3, marker4 };
        return number >= 1 && number <= kAnchorCount ? markers[number - 1] : Ref<GameObject>();
    }

    // Between a value drawn below the centre and one drawn above it; the
    // lower one is drawn first.
    float SpawnPointPicker::Scatter(float centre) const
    {
        const float low = Random::Range(centre - scatterRadius, centre);
        const float high = Random::Range(centre, centre + scatterRadius);
        // With centre 10 and radius 2, bounds of 8.5 and 11 give a result between those two, so
        // results crowd towards the centre.
        return Random::Range(low, high);
    }

    void SpawnPointPicker::Start()
    {
        const Vector3 anchor = Anchor(choice)->get_position();
        const float x = Scatter(anchor.x);
        const float y = Scatter(anchor.y);
        get_transform()->set_position(Vector3(x, y, anchor.z));
    }

    void SpawnPointPicker::SpawnMarker()
    {
        if (markerSpawned || choice < 1 || choice > kAnchorCount)
            return;
        markerSpawned = true;
        Ref<Transform> anchor = Anchor(choice);
        Object::Instantiate(Marker(choice), anchor->get_position(), anchor->get_rotation());
    }
}
