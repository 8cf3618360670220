#pragma once
// Components that place their object at random once, when they start: in
// a disc about the parent's origin, in a box (redrawn at most three times
// while inside its exclusion), or offset in x and y from an anchor (a
// tagged object, the object itself or its parent) at an absolute z. Float
// draws accept either bound larger.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CircleScatter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CircleScatter, TarvoEngine::MonoBehaviour, "CircleScatter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minRadius = 1.0f;
        float maxRadius = 10.0f;
    };

    class BoxPlacer : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BoxPlacer, TarvoEngine::MonoBehaviour, "BoxPlacer", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        bool useLocalPosition = false;
        // The last draw.
        float x = 1.0f;
        float y = 1.0f;
        float z = 1.0f;
        float xMin = 1.0f;
        float xMax = 100.0f;
        float xExcludeMin = 1.0f;
        float xExcludeMax = 100.0f;
        float yMin = 10.0f;
        float yMax = 10.0f;
        float yExcludeMin = 10.0f;
        float yExcludeMax = 10.0f;
        float zMin = 1.0f;
        float zMax = 100.0f;

    private:
        void Place();
    };

    // (anchor x + a draw in the x offsets, anchor y + a draw in the y
    // offsets, a draw in the z offsets).
    TarvoEngine::Vector3 OffsetFrom(TarvoEngine::Vector3 anchor, TarvoEngine::Vector3 offsetMin, TarvoEngine::Vector3 offsetMax);

    // Stands by the first object carrying its anchor tag; none raises a
    // null reference at start.
    class TagAnchoredPlacer : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TagAnchoredPlacer, TarvoEngine::MonoBehaviour, "TagAnchoredPlacer", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        virtual const char* AnchorTag() const { return GameTexts::kPlacerAnchorTagA; }

        TarvoEngine::Vector3 offsetMin{ 1, 10, 1 };
        TarvoEngine::Vector3 offsetMax{ 100, 10, 100 };
    };

#define TARVO_TAG_ANCHORED_PLACER(Name, Tag)                                                                                   \
    class Name : public TagAnchoredPlacer                                                                                      \
    {                                                                                                                          \
        TARVO_CLASS_NAMED(Name, TagAnchoredPlacer, #Name, GameTexts::kGameNamespace, KitTexts::kGameImage)                     \
    public:                                                                                                                    \
        const char* AnchorTag() const override { return Tag; }                                                                 \
    };
    TARVO_TAG_ANCHORED_PLACER(TagAnchoredPlacer1, GameTexts::kPlacerAnchorTagA)
    TARVO_TAG_ANCHORED_PLACER(TagAnchoredPlacer2, GameTexts::kPlacerAnchorTagB)
    TARVO_TAG_ANCHORED_PLACER(TagAnchoredPlacer3, GameTexts::kPlacerAnchorTagA)
    TARVO_TAG_ANCHORED_PLACER(TagAnchoredPlacer4, GameTexts::kPlacerAnchorTagC)
    TARVO_TAG_ANCHORED_PLACER(TagAnchoredPlacer5, GameTexts::kPlacerAnchorTagD)
#undef TARVO_TAG_ANCHORED_PLACER

    // Offset from where it stands.
    class OffsetScatter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(OffsetScatter, TarvoEngine::MonoBehaviour, "OffsetScatter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        TarvoEngine::Vector3 offsetMin{ 1, 1, 1 };
        TarvoEngine::Vector3 offsetMax{ 10, 10, 10 };
    };

    // Offset from its parent's local position, as its own local position;
    // without a parent a null reference at start.
    class ParentOffsetPlacer : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParentOffsetPlacer, TarvoEngine::MonoBehaviour, "ParentOffsetPlacer", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        TarvoEngine::Vector3 offsetMin{ 1, 10, 1 };
        TarvoEngine::Vector3 offsetMax{ 100, 10, 100 };
    };

    // Followers of the player: copy its world position (and rotation) every
    // frame, then look for it again by tag, so a new player is followed
    // from the frame after it appears.
    class FollowTaggedPosition : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FollowTaggedPosition, TarvoEngine::MonoBehaviour, "FollowTaggedPosition", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        virtual bool FollowsRotation() const { return false; }

        Ref<TarvoEngine::GameObject> target;
    };

    class FollowTaggedPose : public FollowTaggedPosition
    {
        TARVO_CLASS_NAMED(FollowTaggedPose, FollowTaggedPosition, "FollowTaggedPose", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool FollowsRotation() const override { return true; }
    };
}
