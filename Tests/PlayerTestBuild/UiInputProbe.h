#pragma once
// The input field probe of "PlayerTests.dll", logging through Debug.Log
// (F the frame count, NAME its object's):
//   "uiinput F changed NAME TEXT" and "uiinput F end NAME TEXT" for each
//   change and end event of the field on its object;
//   "uiinput F focus NAME on T" when an edit begins (T the keyboard type
//   the on-screen keyboard was opened with, -1 without one) and
//   "uiinput F focus NAME off" when it ends;
//   "uiinput F caret NAME X0 Y0 X1 Y1" whenever the bounds of the caret
//   mesh change, in screen pixels.
// The scroll probe: "uiscroll F NAME VY Y D" whenever the vertical
// velocity or the anchored y of the content of the scroll rect on its
// object changes (D 1 while a drag holds it).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiInputProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiInputProbe, TarvoEngine::MonoBehaviour, "UiInputProbe", kNamespace, kImage)
    public:
        void Start();
        void LateUpdate();
        void Changed(Ref<String> text);
        void Ended(Ref<String> text);

        bool m_Focused = false;
        Ref<String> m_CaretBounds;
    };

    class UiScrollProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiScrollProbe, TarvoEngine::MonoBehaviour, "UiScrollProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<String> m_LastLine;
    };

    // The factory probe, on a canvas: at Start it builds every standard
    // control under its object with the sprites of its fields (the
    // dropdown at the canvas's bottom edge, the others in a row at the top)
    // and logs "uifactory F built N"; then "uifactory F value V T" for each
    // value event of the dropdown, "uifactory F caption TEXT" when its
    // caption changes, and "uifactory F list open T X0 Y0 X1 Y1" (the
    // list's screen rect) or "uifactory F list closed T" when the list
    // comes or goes (T the real time).
    class UiFactoryProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiFactoryProbe, TarvoEngine::MonoBehaviour, "UiFactoryProbe", kNamespace, kImage)
    public:
        void Start();
        void LateUpdate();
        void ValueChanged(int32_t value);

        Ref<TarvoEngine::Sprite> standard;
        Ref<TarvoEngine::Sprite> knob;
        Ref<TarvoEngine::Sprite> checkmark;
        Ref<TarvoEngine::GameObject> m_Dropdown;
        bool m_ListOpen = false;
        Ref<String> m_Caption;
    };

    // The three probes.
    void RegisterUiInputProbe(ScriptRegistration& r);
}
