/*
 * Lays out text through the native text generator and reuses the last result while text and
 * settings stay the same. PopulateWithError compares the input with the previous run and either
 * returns the stored error code or goes on to PopulateAlways, which records the input, strips
 * settings the font cannot honour and calls the native layout. Vertices, characters and lines are
 * fetched from the native side on first read after a run and then kept. GetPreferredWidth and
 * GetPreferredHeight populate with adjusted settings and read the extents of that layout.
 */
#include "Scripts/Engine/Text/TextGenerator.h"

#include <bit>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Text/Font.h"

namespace TarvoEngine
{
    namespace
    {
        // Compares with a tolerance, so rounding noise in a recomputed size or pivot does not
        // force a new layout.
        bool SameVector(const Vector2& a, const Vector2& b) { return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y); }

        // Alpha counts too: colour is an input of the native layout call, so a changed colour or
        // fade needs a new run.
        bool SameColor(const Color& a, const Color& b)
        {
            return Mathf::Approximately(a.r, b.r) && Mathf::Approximately(a.g, b.g) && Mathf::Approximately(a.b, b.b) && Mathf::Approximately(a.a, b.a);
        }

        // A warning naming the font, with the given object as context.
        void WarnAboutFont(const Ref<Font>& font, const char* before, const char* after, const Ref<Object>& context)
        {
            // Reads the font's name, so callers must check the font for null first. The two text
            // pieces surround the name: "Font '" + Title + "' is not dynamic...".
            const Ref<String> message = Strings::Concat(String::NewFromUTF8(before), font->get_name(), String::NewFromUTF8(after));
            Debug::LogWarningWithContext(message, context);
        }
    }

    // Decides whether a stored layout may be reused, so it has to cover each settings field. One
    // left out would make PopulateWithError return the old result when just that field changed.
    bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const
    {
        return SameColor(color, other.color) && fontSize == other.fontSize && Mathf::Approximately(scaleFactor, other.scaleFactor)
            && Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle && richText == other.richText
            && anchor == other.anchor && alignByGeometry == other.alignByGeometry && bestFit == other.bestFit && bestFitMinSize == other.bestFitMinSize
            && bestFitMaxSize == other.bestFitMaxSize && updateBounds == other.updateBounds && horizontalOverflow == other.horizontalOverflow
            && verticalOverflow == other.verticalOverflow && SameVector(extents, other.extents) && SameVector(pivot, other.pivot)
            && generateOutOfBounds == other.generateOutOfBounds && Object::op_Equality(font, other.font);
    }

    // The argument is a number of characters and sets starting capacities, not limits. The lists
    // are made here because get_verts, get_characters and get_lines hand them to the native side
    // to be filled.
    void TextGenerator::Ctor(int32_t initialCapacity)
    {
        // Four vertices, one quad, for each character plus one spare: a capacity of 50 gives room
        // for 204 vertices and 51 characters.
        m_Verts = New<List<UIVertex>>((initialCapacity + 1) * 4);
        m_Characters = New<List<UICharInfo>>(initialCapacity + 1);
        m_Lines = New<List<UILineInfo>>(20);
        Init();
    }

    void TextGenerator::Init()
    {
        static ICall<void(Ref<TextGenerator>)> s_Call{ "TarvoEngine.TextGenerator::Init()" };
        s_Call(this);
    }

    void TextGenerator::Dispose_cpp()
    {
        static ICall<void(Ref<TextGenerator>)> s_Call{ "TarvoEngine.TextGenerator::Dispose_cpp()" };
        s_Call(this);
    }

    // Returns settings that the font can honour. The parameter is a copy, so the caller's settings
    // keep their values. A null font is treated like one that is not dynamic, but without
    // warnings.
    TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
    {
        // A dynamic font supports size, style and best fit, so nothing needs to be stripped.
        if (!settings.font.IsNull() && settings.font->get_dynamic())
            return settings;
        // Size and style share one warning: size 24 with style 1 on a font that is not dynamic
        // logs once and sets both to 0.
        if (settings.fontSize != 0 || settings.fontStyle != 0)
        {
            if (!settings.font.IsNull())
                WarnAboutFont(settings.font, "Font size and style overrides are only supported for dynamic fonts. Font '", "' is not dynamic.", settings.font);
            settings.fontSize = 0;
            settings.fontStyle = 0;
        }
        // Checked apart from size and style, so a font that is not dynamic can log two warnings in
        // one run.
        if (settings.bestFit)
        {
            if (!settings.font.IsNull())
                WarnAboutFont(settings.font, "Best fit is only supported for dynamic fonts. Font '", "' is not dynamic.", settings.font);
            settings.bestFit = false;
        }
        return settings;
    }

    bool TextGenerator::Populate_Internal(const Ref<String>& str, const TextGenerationSettings& s, int32_t& error)
    {
        // The C++ parameter list must follow the signature in the name one by one. The error is an
        // int32_t* here and System.UInt32& there; both are 32 bits wide.
        static ICall<bool(Ref<TextGenerator>, Ref<String>, Ref<Font>, ColorRGBAf*, int32_t, float, float, int32_t, bool, bool, int32_t, int32_t, int32_t, int32_t,
            bool, int32_t, float, float, float, float, bool, bool, int32_t*)>
            s_Call{ "TarvoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(TarvoEngine.TextGenerator,System.String,TarvoEngine.Font,TarvoEngine.Color&,"
                    "System.Int32,System.Single,System.Single,System.Int32,System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,"
                    "System.Boolean,System.Int32,System.Single,System.Single,System.Single,System.Single,System.Boolean,System.Boolean,System.UInt32&)" };
        // The native side takes the colour by address, so the converted copy needs a local that
        // lives through the call.
        ColorRGBAf color = ToNative(s.color);
        // Vertical overflow goes before horizontal, and generateOutOfBounds before
        // alignByGeometry. Each pair has one type, so the compiler would not notice a swap.
        return s_Call(this, str, s.font, &color, s.fontSize, s.scaleFactor, s.lineSpacing, s.fontStyle, s.richText, s.bestFit, s.bestFitMinSize,
            s.bestFitMaxSize, s.verticalOverflow, s.horizontalOverflow, s.updateBounds, s.anchor, s.extents.x, s.extents.y, s.pivot.x, s.pivot.y,
            s.generateOutOfBounds, s.alignByGeometry, &error);
    }

    // The cheap entry point: it returns 0 on success or the error bits, from the stored run when
    // nothing has changed.
    int32_t TextGenerator::PopulateWithError(const Ref<String>& str, TextGenerationSettings settings)
    {
        // Two nulls count as the same text, and a null against a string as different, so null and
        // an empty string each get their own run. ContentEquals is reached only when both exist.
        const bool sameText = str.IsNull() || m_LastString.IsNull() ? str.IsNull() == m_LastString.IsNull() : str->ContentEquals(*m_LastString);
        // The m_HasGenerated test matters on a new generator, whose last string is still null:
        // null text with matching settings would otherwise pass as already laid out. A stored
        // failure is returned as well, so the same failing input is not tried again.
        if (m_HasGenerated && sameText && m_LastSettings.Equals(settings))
            return m_LastValid;
        return PopulateAlways(str, settings);
    }

    // Runs the layout without comparing against the last one. The input is recorded first, so the
    // next PopulateWithError compares with this call.
    int32_t TextGenerator::PopulateAlways(const Ref<String>& str, TextGenerationSettings settings)
    {
        m_LastString = str;
        m_HasGenerated = true;
        // The lists still hold the previous layout, so the flags are cleared to make the next
        // get_verts, get_characters or get_lines fetch again.
        m_CachedVerts = m_CachedCharacters = m_CachedLines = false;
        // Keeps the settings as the caller gave them, not the validated ones. With a font that is
        // not dynamic and size 24, storing the validated 0 would never match the next 24, so each
        // call would lay out and warn again.
        m_LastSettings = settings;
        const TextGenerationSettings validated = ValidatedSettings(settings);
        // This value stays when there is no font, since the native call is then skipped.
        int32_t error = 4;
        if (!validated.font.IsNull())
            Populate_Internal(str, validated, error);
        // Despite its name this holds the error code, where 0 means success.
        m_LastValid = error;
        return error;
    }

    // Turns the error bits into warnings and a plain success flag. The bits are tested on each
    // call, so a stored failure is logged again even though no new layout ran.
    bool TextGenerator::PopulateWithErrors(const Ref<String>& str, TextGenerationSettings settings, const Ref<Object>& context)
    {
        const int32_t error = PopulateWithError(str, settings);
        if (error == 0)
            return true;
        // Bits 1 and 2 are independent: an error of 3 logs both the size and the style warning. An
        // error of 4, the missing font, matches neither and returns false silently.
        if ((error & 1) != 0 && !settings.font.IsNull())
            WarnAboutFont(settings.font, "Font '", "' is not dynamic, which is required to override its size", context);
        if ((error & 2) != 0 && !settings.font.IsNull())
            WarnAboutFont(settings.font, "Font '", "' is not dynamic, which is required to override its style", context);
        return false;
    }

    // The settings are a copy, so the overrides do not reach the caller.
    float TextGenerator::GetPreferredWidth(const Ref<String>& str, TextGenerationSettings settings)
    {
        // Both overflow fields are overridden here, so neither of the caller's overflow choices
        // affects the measured width.
        settings.horizontalOverflow = 1;
        settings.verticalOverflow = 1;
        settings.updateBounds = true;
        Populate(str, settings);
        return get_rectExtents().m_Width;
    }

    // Leaves horizontalOverflow as the caller set it, unlike GetPreferredWidth, because the height
    // depends on how the lines are broken within the given width.
    float TextGenerator::GetPreferredHeight(const Ref<String>& str, TextGenerationSettings settings)
    {
        settings.verticalOverflow = 1;
        settings.updateBounds = true;
        Populate(str, settings);
        // Read straight after populating, since the extents describe the layout the generator
        // holds at that moment.
        return get_rectExtents().m_Height;
    }

    Rect TextGenerator::get_rectExtents()
    {
        static ICall<void(Ref<TextGenerator>, Rectf*)> s_Call{ "TarvoEngine.TextGenerator::INTERNAL_get_rectExtents(TarvoEngine.Rect&)" };
        Rectf rect;
        s_Call(this, &rect);
        // Reinterprets the native rectangle as the script one. std::bit_cast compiles only if both
        // have the same size and are trivially copyable, so a size mismatch stops the build.
        return std::bit_cast<Rect>(rect);
    }

    // Hands the caller's own list to the native side at each call and leaves m_Verts and its flag
    // alone; get_verts is the variant that keeps its result.
    void TextGenerator::GetVertices(const Ref<List<UIVertex>>& vertices)
    {
        static ICall<void(Ref<TextGenerator>, Ref<List<UIVertex>>)> s_Call{ "TarvoEngine.TextGenerator::GetVerticesInternal(System.Object)" };
        s_Call(this, vertices);
    }

    void TextGenerator::GetCharacters(const Ref<List<UICharInfo>>& characters)
    {
        static ICall<void(Ref<TextGenerator>, Ref<List<UICharInfo>>)> s_Call{ "TarvoEngine.TextGenerator::GetCharactersInternal(System.Object)" };
        s_Call(this, characters);
    }

    void TextGenerator::GetLines(const Ref<List<UILineInfo>>& lines)
    {
        static ICall<void(Ref<TextGenerator>, Ref<List<UILineInfo>>)> s_Call{ "TarvoEngine.TextGenerator::GetLinesInternal(System.Object)" };
        s_Call(this, lines);
    }

    // Returns the generator's own list, the same object each time. The first read after a later
    // run refills it, so a caller that needs the old vertices must copy them.
    Ref<List<UIVertex>> TextGenerator::get_verts()
    {
        if (!m_CachedVerts)
        {
            GetVertices(m_Verts);
            // Set after the fetch, so if that raises, the next read tries again.
            m_CachedVerts = true;
        }
        return m_Verts;
    }

    // Has a flag of its own, so reading the characters does not also fetch vertices or lines.
    Ref<List<UICharInfo>> TextGenerator::get_characters()
    {
        if (!m_CachedCharacters)
        {
            GetCharacters(m_Characters);
            m_CachedCharacters = true;
        }
        return m_Characters;
    }

    // Works like get_verts: the first read after a run fills m_Lines, and later reads return it as
    // it stands.
    Ref<List<UILineInfo>> TextGenerator::get_lines()
    {
        if (!m_CachedLines)
        {
            GetLines(m_Lines);
            m_CachedLines = true;
        }
        return m_Lines;
    }

    // Asks the native side directly, so the count is available without filling m_Characters.
    int32_t TextGenerator::get_characterCount()
    {
        static ICall<int32_t(Ref<TextGenerator>)> s_Call{ "TarvoEngine.TextGenerator::get_characterCount()" };
        return s_Call(this);
    }

    int32_t TextGenerator::get_lineCount()
    {
        static ICall<int32_t(Ref<TextGenerator>)> s_Call{ "TarvoEngine.TextGenerator::get_lineCount()" };
        return s_Call(this);
    }
}

// Makes the value types and the generator visible to scripts under their script names; a method
// not listed here is not registered by this function.
void RegisterTextGeneratorScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<UICharInfo>("TarvoEngine", "UICharInfo").TARVO_FIELD(UICharInfo, cursorPos, kFieldPublic).TARVO_FIELD(UICharInfo, charWidth, kFieldPublic);
    r.Class<UILineInfo>("TarvoEngine", "UILineInfo")
        .TARVO_FIELD(UILineInfo, startCharIdx, kFieldPublic)
        .TARVO_FIELD(UILineInfo, height, kFieldPublic)
        .TARVO_FIELD(UILineInfo, topY, kFieldPublic)
        .TARVO_FIELD(UILineInfo, leading, kFieldPublic);
    // A new settings field needs a line here, a comparison in Equals and a place in the native
    // call of Populate_Internal; otherwise scripts cannot see it, changes to it go unnoticed, or
    // the layout ignores it.
    r.Class<TextGenerationSettings>("TarvoEngine", "TextGenerationSettings")
        .TARVO_FIELD(TextGenerationSettings, font, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, color, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, fontSize, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, lineSpacing, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, richText, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, scaleFactor, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, fontStyle, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, anchor, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, alignByGeometry, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, bestFit, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, bestFitMinSize, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, bestFitMaxSize, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, updateBounds, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, verticalOverflow, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, horizontalOverflow, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, extents, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, pivot, kFieldPublic)
        .TARVO_FIELD(TextGenerationSettings, generateOutOfBounds, kFieldPublic);
    // The fields are registered as private and not serialized, being working state that Ctor and
    // the populate calls set up again. Ctor is overloaded, so each registration needs a cast to
    // pick one.
    r.Class<TextGenerator>("TarvoEngine", "TextGenerator")
        .Field("m_Ptr", &TextGenerator::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Field("m_LastString", &TextGenerator::m_LastString, kFieldPrivate | kFieldNotSerialized)
        .Field("m_LastSettings", &TextGenerator::m_LastSettings, kFieldPrivate | kFieldNotSerialized)
        .Field("m_Verts", &TextGenerator::m_Verts, kFieldPrivate | kFieldNotSerialized)
        .Field("m_Characters", &TextGenerator::m_Characters, kFieldPrivate | kFieldNotSerialized)
        .Field("m_Lines", &TextGenerator::m_Lines, kFieldPrivate | kFieldNotSerialized)
        .Method<static_cast<void (TextGenerator::*)()>(&TextGenerator::Ctor)>(".ctor")
        .Method<static_cast<void (TextGenerator::*)(int32_t)>(&TextGenerator::Ctor)>(".ctor")
        .TARVO_METHOD(TextGenerator, Dispose)
        .TARVO_METHOD(TextGenerator, Invalidate)
        .TARVO_METHOD(TextGenerator, GetCharacters)
        .TARVO_METHOD(TextGenerator, GetLines)
        .TARVO_METHOD(TextGenerator, GetVertices)
        .TARVO_METHOD(TextGenerator, GetPreferredWidth)
        .TARVO_METHOD(TextGenerator, GetPreferredHeight)
        .TARVO_METHOD(TextGenerator, PopulateWithErrors)
        .TARVO_METHOD(TextGenerator, Populate)
        .TARVO_METHOD(TextGenerator, PopulateWithError)
        .TARVO_METHOD(TextGenerator, PopulateAlways)
        .TARVO_METHOD(TextGenerator, get_rectExtents)
        .TARVO_METHOD(TextGenerator, get_verts)
        .TARVO_METHOD(TextGenerator, get_characters)
        .TARVO_METHOD(TextGenerator, get_lines)
        .TARVO_METHOD(TextGenerator, get_characterCount)
        .TARVO_METHOD(TextGenerator, get_characterCountVisible)
        .TARVO_METHOD(TextGenerator, get_lineCount);
}
