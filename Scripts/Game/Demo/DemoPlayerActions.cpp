/*
 * Defines one set of named actions that the keyboard and controllers can both drive. Ctor creates
 * the actions without bindings, and the two factories then attach the inputs, so code that reads
 * the set need not know which device is behind it. Joining and colour come from the four button
 * actions, turning from the two-axis action.
 */
#include "Scripts/Game/Demo/DemoPlayerActions.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/Demo/DemoCube.h"

namespace TarvoGame
{
    namespace
    {
        using TarvoEngine::KeyCode;
        using InputKit::InputControlType;

        // The engine's key codes of the keys the keyboard set binds.
        constexpr KeyCode kKeyA = static_cast<KeyCode>(97);
        constexpr KeyCode kKeyS = static_cast<KeyCode>(115);
        constexpr KeyCode kKeyD = static_cast<KeyCode>(100);
        constexpr KeyCode kKeyF = static_cast<KeyCode>(102);
        // The arrow codes run up, down, right, left, which is not the order in which the set
        // creates its directions.
        constexpr KeyCode kUpArrow = static_cast<KeyCode>(273);
        constexpr KeyCode kDownArrow = static_cast<KeyCode>(274);
        constexpr KeyCode kRightArrow = static_cast<KeyCode>(275);
        constexpr KeyCode kLeftArrow = static_cast<KeyCode>(276);

        Ref<String> Name(const char* text) { return String::NewFromUTF8(text); }
    }

    void DemoPlayerActions::Ctor()
    {
        // The actions must exist before a factory adds bindings to them, so they are made here,
        // while New constructs the set.
        green = CreatePlayerAction(Name(GameTexts::kDemoGreenAction));
        red = CreatePlayerAction(Name(GameTexts::kDemoRedAction));
        blue = CreatePlayerAction(Name(GameTexts::kDemoBlueAction));
        yellow = CreatePlayerAction(Name(GameTexts::kDemoYellowAction));
        left = CreatePlayerAction(Name(GameTexts::kDemoLeftAction));
        right = CreatePlayerAction(Name(GameTexts::kDemoRightAction));
        up = CreatePlayerAction(Name(GameTexts::kDemoUpAction));
        down = CreatePlayerAction(Name(GameTexts::kDemoDownAction));
        // The negative direction of each pair comes first: left and right form x, down and up form
        // y. It is built last because it combines the four actions created above.
        rotate = CreateTwoAxisPlayerAction(left, right, down, up);
    }

    Ref<DemoPlayerActions> DemoPlayerActions::CreateWithKeyboardBindings()
    {
        // Each call makes a new set, so bindings added to one do not affect another.
        Ref<DemoPlayerActions> actions = New<DemoPlayerActions>();
        actions->green->AddDefaultBinding(kKeyA);
        actions->red->AddDefaultBinding(kKeyS);
        actions->blue->AddDefaultBinding(kKeyD);
        actions->yellow->AddDefaultBinding(kKeyF);
        actions->left->AddDefaultBinding(kLeftArrow);
        actions->right->AddDefaultBinding(kRightArrow);
        actions->up->AddDefaultBinding(kUpArrow);
        actions->down->AddDefaultBinding(kDownArrow);
        return actions;
    }

    Ref<DemoPlayerActions> DemoPlayerActions::CreateWithJoystickBindings()
    {
        Ref<DemoPlayerActions> actions = New<DemoPlayerActions>();
        actions->green->AddDefaultBinding(InputControlType::Action1);
        actions->red->AddDefaultBinding(InputControlType::Action2);
        actions->blue->AddDefaultBinding(InputControlType::Action3);
        actions->yellow->AddDefaultBinding(InputControlType::Action4);
        // Each direction gets two bindings, so either the left stick or the direction pad can
        // drive it. Both feed the same action, and rotate needs no change.
        actions->left->AddDefaultBinding(InputControlType::LeftStickLeft);
        actions->left->AddDefaultBinding(InputControlType::DPadLeft);
        actions->right->AddDefaultBinding(InputControlType::LeftStickRight);
        actions->right->AddDefaultBinding(InputControlType::DPadRight);
        actions->up->AddDefaultBinding(InputControlType::LeftStickUp);
        actions->up->AddDefaultBinding(InputControlType::DPadUp);
        actions->down->AddDefaultBinding(InputControlType::LeftStickDown);
        actions->down->AddDefaultBinding(InputControlType::DPadDown);
        return actions;
    }

    bool DemoPlayerActions::JoinWasPressed() const
    {
        // Reacts to the press itself, not to holding, so a button kept down does not ask to join
        // again every frame.
        return green->get_WasPressed() || red->get_WasPressed() || blue->get_WasPressed() || yellow->get_WasPressed();
    }

    TarvoEngine::Color DemoPlayerActions::ButtonColour() const
    {
        // The argument order sets the priority: with red and yellow both held, the result is red.
        return DemoButtonColour(green->get_IsPressed(), red->get_IsPressed(), blue->get_IsPressed(), yellow->get_IsPressed());
    }
}
