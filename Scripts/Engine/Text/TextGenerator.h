/*
 * Declares the script-side text layout object, with the settings it takes and the records it
 * returns. The populate calls and the preferred-size calls each take a string and a settings
 * value, and the results are then read through the getters or copied into a caller's list. The
 * last string, its settings and a has-generated flag are the shared state behind the remembered
 * answer, and Invalidate drops that answer by clearing the flag. The native generator is reached
 * through one pointer-sized field, whose place in the class matters to the native side.
 */
#pragma once
// "TarvoEngine.TextGenerator": lays text out through its native generator,
// answers a request equal to the last one from memory, and hands the
// vertices, characters and lines out as script lists filled on first read
// after each generation. "TextGenerationSettings" carries every setting;
// "UICharInfo" and "UILineInfo" are the records of a character and a line.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/UI/UIVertex.h"

namespace TarvoEngine
{
    class Font;

    struct UICharInfo
    {
        TARVO_STRUCT_NAMED(UICharInfo, "UICharInfo", "TarvoEngine", kEngineImage)
        Vector2 cursorPos;
        float charWidth = 0.0f;
    };
    // Eight bytes of cursor position and four of width; a field added or widened stops the build
    // here.
    static_assert(sizeof(UICharInfo) == 12, "UICharInfo is 12 bytes");

    struct UILineInfo
    {
        TARVO_STRUCT_NAMED(UILineInfo, "UILineInfo", "TarvoEngine", kEngineImage)
        int32_t startCharIdx = 0;
        int32_t height = 0;
        float topY = 0.0f;
        float leading = 0.0f;
    };
    // Four members of four bytes each, with no padding between them.
    static_assert(sizeof(UILineInfo) == 16, "UILineInfo is 16 bytes");

    // The public methods take this by value, so whatever the generator adjusts stays in its own
    // copy.
    struct TextGenerationSettings
    {
        TARVO_STRUCT_NAMED(TextGenerationSettings, "TextGenerationSettings", "TarvoEngine", kEngineImage)
        Ref<Font> font;
        Color color;
        int32_t fontSize = 0;
        float lineSpacing = 0.0f;
        bool richText = false;
        float scaleFactor = 0.0f;
        int32_t fontStyle = 0;
        int32_t anchor = 0;
        bool alignByGeometry = false;
        bool bestFit = false;
        int32_t bestFitMinSize = 0;
        int32_t bestFitMaxSize = 0;
        bool updateBounds = false;
        int32_t verticalOverflow = 0;
        int32_t horizontalOverflow = 0;
        Vector2 extents;
        Vector2 pivot;
        bool generateOutOfBounds = false;

        // Every field: floats, colours and vectors by Mathf.Approximately,
        // the font by engine-object equality, the rest exactly.
        bool Equals(const TextGenerationSettings& other) const;
    };

    class TextGenerator : public ScriptObject
    {
        TARVO_CLASS_NAMED(TextGenerator, ScriptObject, "TextGenerator", "TarvoEngine", kEngineImage)
    public:
        void Ctor() { Ctor(50); }
        void Ctor(int32_t initialCapacity);
        // The finalizer and an explicit Dispose end in the same routine, so it can run more than
        // once for one object.
        void Finalize() override { Dispose_cpp(); }
        void Dispose() { Dispose_cpp(); }

        // Clears the flag alone; the last string, the settings and the lists stay as they are.
        void Invalidate() { m_HasGenerated = false; }
        void GetCharacters(const Ref<List<UICharInfo>>& characters);
        void GetLines(const Ref<List<UILineInfo>>& lines);
        void GetVertices(const Ref<List<UIVertex>>& vertices);
        float GetPreferredWidth(const Ref<String>& str, TextGenerationSettings settings);
        float GetPreferredHeight(const Ref<String>& str, TextGenerationSettings settings);
        bool PopulateWithErrors(const Ref<String>& str, TextGenerationSettings settings, const Ref<Object>& context);
        // True only for error code 0; PopulateWithError gives the code itself.
        bool Populate(const Ref<String>& str, TextGenerationSettings settings) { return PopulateWithError(str, settings) == 0; }
        int32_t PopulateWithError(const Ref<String>& str, TextGenerationSettings settings);
        int32_t PopulateAlways(const Ref<String>& str, TextGenerationSettings settings);

        Rect get_rectExtents();
        Ref<List<UIVertex>> get_verts();
        Ref<List<UICharInfo>> get_characters();
        Ref<List<UILineInfo>> get_lines();
        int32_t get_characterCount();
        // One less than the character count, so a count of 6 gives 5.
        int32_t get_characterCountVisible() { return get_characterCount() - 1; }
        int32_t get_lineCount();

        // The native generator; 0 when none. First field: the natives find
        // it there.
        intptr_t m_Ptr = 0;
        Ref<String> m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated = false;
        int32_t m_LastValid = 0;
        Ref<List<UIVertex>> m_Verts;
        Ref<List<UICharInfo>> m_Characters;
        Ref<List<UILineInfo>> m_Lines;
        // One flag for each list, since the three are filled separately, each on its own first
        // read.
        bool m_CachedVerts = false;
        bool m_CachedCharacters = false;
        bool m_CachedLines = false;

    private:
        void Init();
        void Dispose_cpp();
        // Takes a copy and returns a copy, so the caller's settings are left as they were.
        TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
        // Answers in two ways: success as the return value, the error code through the last
        // parameter.
        bool Populate_Internal(const Ref<String>& str, const TextGenerationSettings& settings, int32_t& error);
    };
}

class ScriptRegistration;

void RegisterTextGeneratorScriptClasses(ScriptRegistration& r);
