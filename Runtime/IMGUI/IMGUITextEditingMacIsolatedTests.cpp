// The desktop text field through the real dispatcher on the Mac family, in
// a process of its own: the key map is built once per process, for the
// family asked then (the standard family's keys are
// IMGUIDispatch.QueuedKeys*).
#include "Runtime/IMGUI/IMGUIDispatchTestSupport.h"

namespace IMGUITextEditingMacTests
{
    using namespace IMGUIDispatchTests;
    using IMGUITextEditing = IMGUIDispatch;

    TEST_F(IMGUITextEditing, TheMacFamilysKeysEditTheFieldAPressFocused)
    {
        const DesktopTextField field(1);
        Make("F", false);
        Touch(true, 10, 230);
        RunIMGUIStep();
        Touch(false);
        RunIMGUIStep();
        GetGUIEventManager()->Clear();
        // The press selected all; Control+A goes to the line's start here
        // (the standard family selects all), so Delete takes one character.
        GetGUIEventManager()->QueueEvent(KeyDown('a', 0, kModifierControl));
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        RunIMGUIStep();
        EXPECT_EQ("bc", FieldText());
        // Command+A selects all.
        GetGUIEventManager()->QueueEvent(KeyDown('a', 0, kModifierCommand));
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        RunIMGUIStep();
        EXPECT_EQ("", FieldText());
        EXPECT_TRUE(QueuedTypes().empty());
    }
}
