// Every internal call the UI toolkit, the immediate-mode GUI and the game's
// text meshes bind to resolves by its full name.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

// Looks up each listed name in the internal call registry. A failed EXPECT does not stop the loop,
// so one run reports all the missing names.
TEST(TextRenderingCalls, EveryCallTheScriptLayerBindsIsRegistered)
{
    // The strings have to equal the registered names, parameter types included.
    // INTERNAL_CALL_Populate_Internal_cpp is the one entry listed without a parameter list.
    const char* const names[] = {
        "TarvoEngine.Font::get_dynamic()",
        "TarvoEngine.Font::get_fontSize()",
        "TarvoEngine.Font::get_material()",
        "TarvoEngine.Font::HasCharacter(System.Char)",
        "TarvoEngine.TextGenerator::Init()",
        "TarvoEngine.TextGenerator::Dispose_cpp()",
        "TarvoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp",
        "TarvoEngine.TextGenerator::INTERNAL_get_rectExtents(TarvoEngine.Rect&)",
        "TarvoEngine.TextGenerator::GetVerticesInternal(System.Object)",
        "TarvoEngine.TextGenerator::GetCharactersInternal(System.Object)",
        "TarvoEngine.TextGenerator::GetLinesInternal(System.Object)",
        "TarvoEngine.TextGenerator::get_characterCount()",
        "TarvoEngine.TextGenerator::get_lineCount()",
        "TarvoEngine.GUIText::get_material()",
        "TarvoEngine.GUIText::INTERNAL_set_color(TarvoEngine.Color&)",
        "TarvoEngine.GUIText::set_text(System.String)",
        "TarvoEngine.TextMesh::set_text(System.String)",
        "TarvoEngine.TextMesh::get_text()",
        "TarvoEngine.TextMesh::INTERNAL_set_color(TarvoEngine.Color&)",
    };
    // The name is streamed into the failure message because the macro itself would print only the
    // expression, not which entry failed.
    for (const char* name : names)
        EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
}
