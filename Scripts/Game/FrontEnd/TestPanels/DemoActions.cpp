/*
 * Builds a set of six button actions and a two-axis action, then gives each button its defaults
 * from a table matched by position. Ctor only makes the actions; CreateWithDefaultBindings makes
 * the set, adds the bindings and last installs the listening options, whose callbacks act on that
 * same native set.
 */
#include "Scripts/Game/FrontEnd/TestPanels/DemoActions.h"

#include <string>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitKeys.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace TarvoGame
{
    namespace
    {
        // left, right, up and down already start at this limit (one key, two controls, one mouse
        // code); fire and jump start with three.
        constexpr int32_t kMostBindings = 4;

        // A 0 among the controls or as the mouse code adds no binding. The key has no such test,
        // so each row needs a real one.
        struct DefaultBindings
        {
            int32_t keys[1];
            int32_t controls[2];
            int32_t mouse;
        };

        // Per action in creation order (0: none): keys in the kit's
        // numbering, controller controls, the mouse code.
        const DefaultBindings kDefaults[6] = {
            { { 36 }, { 19, 0 }, 1 },
            { { 76 }, { 21, 100 }, 0 },
            { { 83 }, { 3, 13 }, 4 },
            { { 84 }, { 4, 14 }, 5 },
            { { 85 }, { 1, 11 }, 7 },
            { { 86 }, { 2, 12 }, 6 },
        };

        Ref<String> ActionName(const char* text) { return String::NewFromUTF8(text); }

        InputKitListenOptions DemoListening(InputKitActionSet& set)
        {
            InputKitListenOptions options;
            options.maxBindingsPerAction = kMostBindings;
            options.includeKeys = true;
            options.includeMouse = true;
            // Converted to the engine's numbering just as the default keys are, so that the
            // comparison in onFound is between like numbers.
            const InputKitBinding escape{ kInputKitKeyBinding, InputKitKeyToEngine(kInputKitKeyEscape) };
            // The set is captured by reference and must outlive these options; escape is a local
            // and so is copied.
            options.onFound = [&set, escape](int32_t, const InputKitBinding& found) {
                if (!(found == escape))
                    return true;
                set.StopListening();
                return false;
            };
            options.onAdded = [](int32_t, const InputKitBinding& binding) {
                LogString((std::string(GameTexts::kBindingAddedLog) + InputKitBindingDeviceName(binding) + GameTexts::kBindingSeparator +
                              InputKitBindingName(binding))
                              .c_str());
            };
            options.onRejected = [](int32_t, const InputKitBinding&, const char* reason) {
                LogString((std::string(GameTexts::kBindingRejectedLog) + reason).c_str());
            };
            return options;
        }
    }

    // The four directions must exist before move is built from them. move takes down before up,
    // the reverse of the order they are created in.
    void DemoActions::Ctor()
    {
        fire = CreatePlayerAction(ActionName(GameTexts::kBindingsFireAction));
        jump = CreatePlayerAction(ActionName(GameTexts::kBindingsJumpAction));
        left = CreatePlayerAction(ActionName(GameTexts::kDemoLeftAction));
        right = CreatePlayerAction(ActionName(GameTexts::kDemoRightAction));
        up = CreatePlayerAction(ActionName(GameTexts::kDemoUpAction));
        down = CreatePlayerAction(ActionName(GameTexts::kDemoDownAction));
        move = CreateTwoAxisPlayerAction(left, right, down, up);
    }

    Ref<DemoActions> DemoActions::CreateWithDefaultBindings()
    {
        Ref<DemoActions> actions = New<DemoActions>();
        InputKitActionSet& set = actions->RequireNative();
        // Must keep the order of the rows in kDefaults. move has no row, as it gets its input from
        // the four directions.
        const Ref<InputKit::PlayerAction> ordered[6] = { actions->fire, actions->jump, actions->left, actions->right, actions->up, actions->down };
        for (int32_t i = 0; i < 6; ++i)
        {
            const DefaultBindings& defaults = kDefaults[i];
            const int32_t index = ordered[i]->GetIndex();
            set.AddBinding(index, { kInputKitKeyBinding, InputKitKeyToEngine(defaults.keys[0]) });
            // fire's { 19, 0 } gives one control binding, jump's { 21, 100 } gives two.
            for (int32_t control : defaults.controls)
                if (control != 0)
                    set.AddBinding(index, { kInputKitControlBinding, control });
            if (defaults.mouse != 0)
                set.AddBinding(index, { kInputKitMouseBinding, defaults.mouse });
        }
        set.SetListenOptions(DemoListening(set));
        return actions;
    }
}
