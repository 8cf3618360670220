/*
 * Keeps the level's collected items in static state and shows them through the live instance's
 * icons. Awake has to run first, since Start, Add and HideAll reach the icons through it, and
 * Start has to run before Add or ClearFlags, which use the flag array it makes.
 */
#include "Scripts/Game/Level/CollectedItems.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The column's spacing: each icon sits this far below the one before.
        constexpr float kIconSpacing = 45.0f;
    }

    void CollectedItems::Awake() { instance = RefTo(this); }

    void CollectedItems::Start()
    {
        HideAll();
        collected = Array<bool>::New(icons->GetLength());
    }

    void CollectedItems::Add(int32_t itemNumber)
    {
        Ref<GameObject> icon = instance.Get()->icons->Get(itemNumber - 1);
        // The early return leaves the icon's place, its flag and the slot count as they were.
        if (icon->get_activeInHierarchy())
            return;
        icon->SetActive(true);
        // With two icons shown the next goes to y = -90, so the count is read before it grows.
        icon->get_transform()->set_localPosition(Vector3(0.0f, -kIconSpacing * static_cast<float>(shownCount), 0.0f));
        (*collected.Get())[itemNumber - 1] = true;
        ++shownCount;
    }

    void CollectedItems::Reset()
    {
        if (!instance.Get())
            return;
        HideAll();
        ClearFlags();
        shownCount = 0;
    }

    void CollectedItems::HideAll()
    {
        for (Ref<GameObject> icon : instance.Get()->icons)
            icon->SetActive(false);
    }

    void CollectedItems::ClearFlags()
    {
        Ref<Array<bool>> flags = collected.Get();
        for (int32_t i = 0; i < flags->GetLength(); ++i)
            (*flags)[i] = false;
    }
}
