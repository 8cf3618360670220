/*
 * Opens a font's embedded data as FreeType faces and derives its ascent and line spacing.
 * LoadFacesFromMemory opens the data first and computes the metrics afterwards, because the
 * metrics search can put installed faces into the same cache and the data is opened only while
 * that cache is empty. Metrics come from the font's own names, then the fallback names, then the
 * built-in font.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

namespace TextRendering
{
    namespace
    {
        // FreeType reads from the buffer for as long as the face is open and does not copy it, so
        // data must not change or go away before the face is closed.
        FT_Face OpenMemoryFace(const dynamic_array<char>& data)
        {
            FT_Library library = GetFreeTypeLibrary();
            FT_Face face = nullptr;
            if (library == nullptr || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), FT_Long(data.size()), 0, &face) != 0)
                return nullptr;
            return face;
        }
    }

    Font* GetBuiltinDefaultFont()
    {
        IBuiltinResourceManager* resources = GetBuiltinResourceManager();
        Object* object = resources != nullptr ? resources->GetResource(Font::GetStaticTypeRecord(), "Arial.ttf") : nullptr;
        return object != nullptr && object->IsDerivedFrom(Font::GetStaticTypeRecord()) ? static_cast<Font*>(object) : nullptr;
    }

    void FontImpl::LoadFacesFromMemory()
    {
        Font& font = m_Owner;
        if (!m_FontData.empty() && m_FaceCache.Empty())
        {
            FT_Face face = OpenMemoryFace(m_FontData);
            if (face == nullptr)
                ErrorString("Failed to load font from memory");
            else
            {
                const core::string family(face->family_name != nullptr ? face->family_name : "Unreadeable font name.");
                // The family read from the data goes to the front, so that lookups by name try the
                // embedded face first.
                if (m_FontNames.empty() || m_FontNames.front() != family)
                    m_FontNames.insert(m_FontNames.begin(), family);
                const int32_t style = ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) | ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 2 : 0);
                m_FaceCache.Insert(FontFaceKey{ family, style }, face);
                // Plain requests find the font's own face too.
                if (style != 0)
                {
                    // A second face is opened rather than the first one shared, because the cache
                    // closes each entry and would otherwise close one face twice.
                    if (FT_Face plain = OpenMemoryFace(m_FontData))
                        m_FaceCache.Insert(FontFaceKey{ family, 0 }, plain);
                }
            }
        }
        // A nonzero ascent means the metrics are known; zero makes the next call try again.
        if (m_Ascent != 0.0f)
            return;
        if (ComputeMetricsFromFaces(m_FaceCache, m_FontNames, font.m_FontSize, m_FallbackFonts, m_Ascent, font.m_LineSpacing))
            return;
        if (ComputeMetricsFromFaces(m_FaceCache, GetFallbackFontNames(), font.m_FontSize, m_FallbackFonts, m_Ascent, font.m_LineSpacing))
            return;
        const Font* builtin = GetBuiltinDefaultFont();
        // The built-in font itself has nothing to gain from copying its own values.
        if (builtin != nullptr && builtin != &font)
        {
            m_Ascent = builtin->GetAscent();
            font.m_LineSpacing = builtin->m_LineSpacing;
        }
    }

    bool FontImpl::ComputeMetricsFromFaces(FontFaceCache& cache, const FontNameList& names, int32_t size, const FallbackFontList& fallbacks, float& ascent, float& lineSpacing)
    {
        for (const core::string& name : names)
        {
            FT_Face face = FindFontFace(cache, FontFaceKey{ name, 0 }, fallbacks);
            if (face == nullptr)
                continue;
            FT_Set_Pixel_Sizes(face, FT_UInt(size), 0);
            const float pixelsPerEm = float(face->size->metrics.y_ppem);
            const float unitsPerEm = float(face->units_per_EM);
            // Skips a face without an em size, which would divide by zero below.
            if (unitsPerEm == 0.0f)
                continue;
            // Scales font units to pixels: an ascender of 1536 with 2048 units per em at 16 pixels
            // gives 1536 * 16 / 2048 = 12.
            ascent = float(face->ascender) * pixelsPerEm / unitsPerEm;
            lineSpacing = float(face->height) * pixelsPerEm / unitsPerEm;
            return true;
        }
        return false;
    }
}
