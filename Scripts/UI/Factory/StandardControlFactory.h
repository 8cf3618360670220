/*
 * Declares static builders that share no mutable state, only constant default sizes and colours. A
 * caller fills a Resources record, or leaves it empty, passes it to one of the control builders
 * and gets back the root of a finished hierarchy. The result can then be handed to AttachToParent
 * to place it under an existing object. The record is passed by value, so one record can serve
 * several calls, as when a button and a slider are built from the same sprites.
 */
#pragma once
// "TarvoUI.StandardControlFactory": builds ready-to-use, unparented
// hierarchies of the standard controls with their default sizes, colours,
// anchors and the sprites of a Resources record (any of which may be none:
// the images are then empty).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // A forward declaration is enough here, because Text appears only inside a reference
    // parameter.
    class Text;

    class StandardControlFactory : public ScriptObject
    {
        TARVO_CLASS_NAMED(StandardControlFactory, ScriptObject, "StandardControlFactory", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // "StandardControlFactory+Resources".
        struct Resources
        {
            TARVO_STRUCT_NAMED(Resources, "Resources", "", UITexts::kUIImage)
            Ref<TarvoEngine::Sprite> standard;
            Ref<TarvoEngine::Sprite> background;
            Ref<TarvoEngine::Sprite> inputField;
            // The slider's handle image takes this sprite, while a button's own image takes the
            // standard one.
            Ref<TarvoEngine::Sprite> knob;
            Ref<TarvoEngine::Sprite> checkmark;
            Ref<TarvoEngine::Sprite> dropdown;
            Ref<TarvoEngine::Sprite> mask;
        };

        static inline const TarvoEngine::Vector2 ThickSize = TarvoEngine::Vector2(160, 30);
        static inline const TarvoEngine::Vector2 ThinSize = TarvoEngine::Vector2(160, 20);
        static inline const TarvoEngine::Vector2 ImageSize = TarvoEngine::Vector2(100, 100);
        static inline const TarvoEngine::Color SelectableColor = TarvoEngine::Color(1, 1, 1, 1);
        // White at an alpha of 0.392, about 100/255, so a panel lets what is behind it show
        // through.
        static inline const TarvoEngine::Color PanelColor = TarvoEngine::Color(1, 1, 1, 0.392f);
        // The float literals matter: 50.0f / 255.0f gives about 0.196, a dark grey, whereas
        // integer division would give 0.
        static inline const TarvoEngine::Color TextColor = TarvoEngine::Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1);

        static Ref<TarvoEngine::GameObject> CreatePanel(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateButton(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateText(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateImage(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateRawImage(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateSlider(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateScrollbar(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateToggle(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateInputField(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateDropdown(Resources resources);
        static Ref<TarvoEngine::GameObject> CreateScrollView(Resources resources);

        static Ref<TarvoEngine::GameObject> CreateRoot(const Ref<String>& name, TarvoEngine::Vector2 size);
        static Ref<TarvoEngine::GameObject> CreateChild(const Ref<String>& name, const Ref<TarvoEngine::GameObject>& parent);
        // The child's whole subtree ends up on the parent's layer, not just the child itself.
        static void AttachToParent(const Ref<TarvoEngine::GameObject>& child, const Ref<TarvoEngine::GameObject>& parent);
        static void SetLayerRecursive(const Ref<TarvoEngine::GameObject>& object, int32_t layer);
        static void ApplyTextDefaults(const Ref<Text>& text);
    };
}
