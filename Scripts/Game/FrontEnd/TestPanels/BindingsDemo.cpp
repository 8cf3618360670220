/*
 * Draws a panel for trying out and rebinding input actions, and lets the current actions turn and
 * colour a cube. OnEnable creates the action set that the other methods work on, first with
 * default bindings and then with saved ones if there are any. OnGUI lists the actions through
 * DrawAction, whose buttons change the set directly. Such changes reach the preferences only
 * through SaveBindings.
 */
#include "Scripts/Game/FrontEnd/TestPanels/BindingsDemo.h"

#include <string>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Demo/DemoCube.h"
#include "Scripts/Game/FrontEnd/TestPanels/DemoActions.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDeviceDemo.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr float kRow = 22.0f;

        Ref<String> BindingsText(const std::string& text) { return String::NewFromUTF8(text.c_str()); }
        Ref<String> BindingsKey() { return String::NewFromUTF8(GameTexts::kBindingsPrefKey); }
        bool SmallButton(float x, float y, float w, float h, const char* caption) { return TE::GUI::Button(TE::Rect(x, y, w, h), String::NewFromUTF8(caption)); }

        // The kinds' words for the three labels: input type, device class,
        // device style.
        const char* const kInputTypes[3] = { "Keyboard", "Controller", "Mouse" };
        const char* const kDeviceClasses[3] = { "Keyboard", "Controller", "Mouse" };
        const char* const kDeviceStyles[3] = { "Standard keyboard", "Standard controller", "Standard mouse" };

        // A kind outside 0 to 2 gives "None", so the index never leaves the table.
        std::string LastOf(const char* const (&words)[3], int32_t kind) { return kind >= 0 && kind < 3 ? words[kind] : "None"; }
    }

    void BindingsDemo::OnEnable()
    {
        actions = DemoActions::CreateWithDefaultBindings();
        LoadBindings();
    }

    // The set lives from enable to disable. The next OnEnable builds a new one, so changes that
    // were not saved are gone by then.
    void BindingsDemo::OnDisable()
    {
        if (actions)
            actions->Destroy();
    }

    void BindingsDemo::Start() { renderer = GetComponent<TE::Renderer>(); }

    void BindingsDemo::Update()
    {
        TurnDemoCube(get_transform(), actions->move->get_Value());
        if (renderer)
            renderer->get_material()->set_color(InputDemoColour(actions->fire->get_IsPressed(), actions->jump->get_IsPressed()));
    }

    void BindingsDemo::LoadBindings()
    {
        // With nothing saved the set keeps the bindings it has: the defaults after OnEnable, or
        // the current ones when the load button is pressed.
        if (!TE::PlayerPrefs::HasKey(BindingsKey()))
            return;
        savedBindings = TE::PlayerPrefs::GetString(BindingsKey());
        actions->RequireNative().LoadBindings(ScriptStringToUTF8(savedBindings).c_str());
    }

    void BindingsDemo::SaveBindings()
    {
        savedBindings = BindingsText(actions->RequireNative().SaveBindings());
        TE::PlayerPrefs::SetString(BindingsKey(), savedBindings);
    }

    // SaveBindings only hands the text to PlayerPrefs; this writes the preferences to storage.
    void BindingsDemo::OnApplicationQuit() { TE::PlayerPrefs::Save(); }

    // Draws one action's block and returns the y at which the next one starts. With two bindings
    // and y = 76 the title is at 76, the bindings at 98 and 120, the add and reset buttons in the
    // row at 142, and the result is 167.
    float BindingsDemo::DrawAction(int32_t action, float y)
    {
        InputKitActionSet& set = actions->RequireNative();
        std::string title = set.GetActionName(action);
        if (set.GetListeningAction() == action)
            title += GameTexts::kBindingsListeningSuffix;
        title += GameTexts::kBindingSeparator + std::to_string(set.GetAction(action).GetValue());
        TE::GUI::Label(TE::Rect(10.0f, y, 500.0f, y + kRow), BindingsText(title));
        y += kRow;
        // A copy: a button may change the list.
        const InputKitActionSet::Bindings bindings = set.GetBindings(action);
        // The rows follow the copy, so their number and names stay fixed during this pass; a
        // changed list appears when the panel is next drawn.
        for (size_t i = 0; i < bindings.size(); ++i)
        {
            TE::GUI::Label(TE::Rect(75.0f, y, 300.0f, y + kRow),
                BindingsText(std::string(InputKitBindingDeviceName(bindings[i])) + GameTexts::kBindingSeparator + InputKitBindingName(bindings[i])));
            if (SmallButton(20.0f, y + 3.0f, 20.0f, 17.0f, GameTexts::kBindingsRemoveCaption))
                set.RemoveBinding(action, int32_t(i));
            // Passes the row's index along with the action, whereas the add button below the list
            // names only the action.
            if (SmallButton(45.0f, y + 3.0f, 20.0f, 17.0f, GameTexts::kBindingsAddCaption))
                set.ListenForBinding(action, int32_t(i));
            y += kRow;
        }
        if (SmallButton(20.0f, y + 3.0f, 20.0f, 17.0f, GameTexts::kBindingsAddCaption))
            set.ListenForBinding(action);
        if (SmallButton(50.0f, y + 3.0f, 50.0f, 17.0f, GameTexts::kBindingsResetCaption))
            set.ResetBindings(action);
        return y + 25.0f;
    }

    void BindingsDemo::OnGUI()
    {
        InputKitActionSet& set = actions->RequireNative();
        const int32_t kind = set.GetLastInputKind();
        TE::GUI::Label(TE::Rect(10.0f, 10.0f, 300.0f, 32.0f), BindingsText(GameTexts::kBindingsInputTypeLabel + LastOf(kInputTypes, kind)));
        TE::GUI::Label(TE::Rect(10.0f, 32.0f, 300.0f, 54.0f), BindingsText(GameTexts::kBindingsDeviceClassLabel + LastOf(kDeviceClasses, kind)));
        TE::GUI::Label(TE::Rect(10.0f, 54.0f, 300.0f, 76.0f), BindingsText(GameTexts::kBindingsDeviceStyleLabel + LastOf(kDeviceStyles, kind)));
        // The three labels start at 10, 32 and 54, one row of 22 apart, so the first action
        // follows at 76.
        float y = 76.0f;
        // The blocks differ in height with their number of bindings, so each call's result places
        // the next.
        for (int32_t action = 0; action < set.GetActionCount(); ++action)
            y = DrawAction(action, y);
        y += 3.0f;
        if (SmallButton(20.0f, y, 50.0f, kRow, GameTexts::kBindingsLoadCaption))
            LoadBindings();
        if (SmallButton(80.0f, y, 50.0f, kRow, GameTexts::kBindingsSaveCaption))
            SaveBindings();
        // Resets the set but not the preferences, so the load button can still bring back the
        // saved bindings until the save button replaces them.
        if (SmallButton(140.0f, y, 50.0f, kRow, GameTexts::kBindingsDefaultsCaption))
            set.ResetAllBindings();
    }
}
