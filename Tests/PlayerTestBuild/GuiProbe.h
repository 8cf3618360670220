#pragma once
// The immediate-mode GUI probe of "PlayerTests.dll", logging through
// Debug.Log:
//   GuiProbe  with controls on, its OnGUI draws in the default skin a box,
//             the label "GUI probe", a button, a toggle, a horizontal slider
//             from 0 to 10 and a magenta-tinted white texture, logging
//             "gui click F" per click, "gui toggle F on|off" and
//             "gui slider F V" when the values change; below the box a box
//             three times as wide as the group it is in, and the label's
//             text in two rects narrower than it, clipped and overflowing;
//             every OnGUI pass in
//             a Layout event logs "gui layout NAME F". Awake turns the
//             automatic layout off for a probe without controls.
//   GuiLayoutProbe  lays out in an area a column of a label, a button, a
//             toggle, a text field, a horizontal slider, a 10-point space
//             and a flexible space, and declares window 1 over the area's
//             right edge, a label in it and its title bar dragging it;
//             logs "layout click F" per click, "layout window F X Y" when
//             the window's rect moves and, in its first Repaint, each
//             laid-out entry as "layout rect I X Y W H".
//   TextFieldProbe  a single-line field of at most 8 units, a password field
//             masked with '*' and a 2-column grid of four texts; logs
//             "field NAME open|closed F" as each field's on-screen keyboard
//             comes and goes, "field NAME text F T" when a field's text
//             changes, "field NAME changed F" at each GUI.changed, and
//             "grid F I" per selection.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    // The probe's rectangles, in GUI points from the top left.
    struct GuiProbeLayout
    {
        static constexpr float kBox[4] = { 20, 20, 320, 260 };
        static constexpr float kLabel[4] = { 40, 30, 200, 30 };
        static constexpr float kButton[4] = { 40, 70, 120, 40 };
        static constexpr float kToggle[4] = { 40, 120, 120, 30 };
        static constexpr float kSlider[4] = { 40, 170, 220, 20 };
        static constexpr float kTexture[4] = { 200, 70, 60, 40 };
        static constexpr float kArea[4] = { 400, 20, 300, 400 };
        // The layout probe's window and its title bar (window coordinates).
        static constexpr float kWindow[4] = { 600, 60, 200, 150 };
        static constexpr float kWindowTitle[4] = { 0, 0, 200, 20 };
        static constexpr float kGroup[4] = { 20, 300, 30, 30 };
        static constexpr float kClippedLabel[4] = { 20, 340, 30, 30 };
        static constexpr float kOverflowLabel[4] = { 20, 380, 30, 30 };
    };

    class GuiProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GuiProbe, TarvoEngine::MonoBehaviour, "GuiProbe", kNamespace, kImage)
    public:
        void Awake();
        void OnGUI();

        bool controls = true;
        bool toggle = false;
        float slider = 0;
    };

    class GuiLayoutProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GuiLayoutProbe, TarvoEngine::MonoBehaviour, "GuiLayoutProbe", kNamespace, kImage)
    public:
        void OnGUI();

        bool toggle = false;
        float slider = 0;
        Ref<String> text;
        TarvoEngine::Rect window = TarvoEngine::Rect(GuiProbeLayout::kWindow[0], GuiProbeLayout::kWindow[1], GuiProbeLayout::kWindow[2],
            GuiProbeLayout::kWindow[3]);
        bool logged = false;
    };

    class TextFieldProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextFieldProbe, TarvoEngine::MonoBehaviour, "TextFieldProbe", kNamespace, kImage)
    public:
        void OnGUI();

        Ref<String> name;
        Ref<String> password;
        int32_t selected = -1;
        bool nameOpen = false;
        bool passwordOpen = false;
    };

    struct TextFieldProbeLayout
    {
        static constexpr float kName[4] = { 20, 20, 200, 30 };
        static constexpr float kPassword[4] = { 20, 70, 200, 30 };
        static constexpr float kGrid[4] = { 20, 120, 200, 60 };
    };


    void RegisterGuiProbe(ScriptRegistration& r);
}
