#pragma once
// A menu driven by a stick: items linked to their neighbours in four
// directions, a selection that steps along the links when a direction of
// the active device's last used stick goes down, items that brighten when
// selected and dim otherwise, and a cursor that glides to the selection.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace InputKit
{
    class TwoAxisControl;
}

namespace TarvoEngine
{
    class Renderer;
}

namespace TarvoGame
{
    class StickMenuItem;

    class StickMenu : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StickMenu, TarvoEngine::MonoBehaviour, "StickMenu", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Four free-standing direction controls with threshold 0.5.
        void Start();
        void Update();
        // A null entry keeps the selection.
        void Select(const Ref<StickMenuItem>& entry);

        Ref<StickMenuItem> selected;
        Ref<InputKit::TwoAxisControl> directionControl;
    };

    class StickMenuItem : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StickMenuItem, TarvoEngine::MonoBehaviour, "StickMenuItem", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        // Alpha towards 1 when the parent menu's selection, else 0.5, by at
        // most 3 x frame time.
        void Update();

        Ref<TarvoEngine::Renderer> itemRenderer;
        Ref<StickMenuItem> up;
        Ref<StickMenuItem> down;
        Ref<StickMenuItem> left;
        Ref<StickMenuItem> right;
    };

    // Moves to the parent menu's selection by at most 10 x frame time.
    class StickMenuCursor : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StickMenuCursor, TarvoEngine::MonoBehaviour, "StickMenuCursor", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };
}
