/*
 * Draws the selection grid in OnGUI and keeps the index it returns, which goes back in as the
 * current choice on the next call.
 */
#include "Scripts/Game/Controls/Character/TextSelectionBar.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/Input/Screen.h"

namespace TarvoGame
{
    void TextSelectionBar::Ctor()
    {
        texts = Array<Ref<String>>::New(4);
        for (int32_t i = 0; i < 4; ++i)
            texts->Set(i, String::NewFromUTF8(""));
    }

    TarvoEngine::Rect TextSelectionBar::BarRect(int32_t screenWidth, int32_t screenHeight)
    {
        // Integer division comes before the conversion to float, so 1135 gives 567 - 175 = 392.
        return TarvoEngine::Rect(float(screenWidth / 2 - 175), float(screenHeight - 50), 800.0f, 25.0f);
    }

    void TextSelectionBar::OnGUI()
    {
        selectedIndex = TarvoEngine::GUI::SelectionGrid(BarRect(TarvoEngine::Screen::get_width(), TarvoEngine::Screen::get_height()), selectedIndex, texts, kColumns);
    }
}
