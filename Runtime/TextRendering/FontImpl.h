#pragma once
// Everything of a font but its four own fields: the stored character
// entries and the sorted set lookups search, kerning, case handling, the
// font file's bytes and names, the fallback fonts, the metrics and the
// face cache. Owned by its Font and allocated under the font's label.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/TextRendering/CharacterInfo.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/RichText/RichText.h"

class Texture2D;

namespace TextRendering
{
    class Font;

    // Kerning pairs: (first, second character) → extra advance.
    struct KerningPair
    {
        uint16_t first = 0;
        uint16_t second = 0;

        static const char* GetTypeString() { return "pair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(first, "first");
            transfer.Transfer(second, "second");
        }
        friend bool operator<(const KerningPair& a, const KerningPair& b)
        {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        }
    };

    // A rectangle of a packing cell, in pixels from the cell's corner.
    struct AtlasRect
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // A candidate corner; cells fill from their corner outwards: ordered by
    // x + y, then x.
    struct AtlasPosition
    {
        int32_t x = 0;
        int32_t y = 0;

        friend bool operator<(const AtlasPosition& a, const AtlasPosition& b)
        {
            const int64_t sumA = int64_t(a.x) + a.y;
            const int64_t sumB = int64_t(b.x) + b.y;
            return sumA != sumB ? sumA < sumB : a.x < b.x;
        }
    };

    typedef std::set<AtlasPosition, std::less<AtlasPosition>, stl_allocator<AtlasPosition, kMemFont> > AtlasPositionSet;

    // The largest atlas side, whatever the device allows.
    const uint32_t kMaxAtlasSize = 4096;

    // Lookup sizes are capped here.
    const int32_t kMaxFontSize = 500;
    // m_ConvertCase of a font that renders its glyphs on demand.
    const int32_t kDynamicFontCase = -2;

    class FontImpl
    {
    public:
        FontImpl(Font& owner, MemoryLabel label);
        ~FontImpl();
        FontImpl(const FontImpl&) = delete;
        FontImpl& operator=(const FontImpl&) = delete;

        Font& GetOwner() const { return m_Owner; }
        bool IsDynamic() const { return m_ConvertCase == kDynamicFontCase; }

        // The entry index of a character code after case conversion.
        int32_t CharacterToIndex(uint32_t code) const;
        // A fixed font replaces a size other than its own (flags |= 1) and
        // a style other than 0 (flags |= 2); a dynamic font keeps both.
        void NormalizeSizeAndStyle(int32_t& size, int32_t& style, int32_t* flags) const;
        bool GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped, int32_t* flags = nullptr, float scale = 1.0f) const;
        // Stamps the found entry with the current frame.
        bool HasCharacterInSize(uint32_t code, int32_t size, int32_t style, int32_t* flags = nullptr, float scale = 1.0f);
        bool HasCharacter(uint32_t code, int32_t size, int32_t style);
        float GetCharacterAdvance(uint32_t code, int32_t size, int32_t style, int32_t* flags = nullptr, float scale = 1.0f) const;

        // The lookup set from m_CharacterRects: an index of all bits set
        // becomes the entry's position, a size of 0 the font's size.
        void BuildCharacterLookup();
        // Inserts into the lookup set unless an equal key is present.
        void InsertCharacterLookup(const CharacterInfo& info);
        const dynamic_array<CharacterInfo>& GetCharacterLookup() const { return m_CharacterLookup; }

        // After load or creation: converts upgraded grid fonts' cell units,
        // builds the lookup set and, for a dynamic font, opens its faces.
        void AwakeAfterLoad(int32_t mode);

        // Opens the faces of m_FontData, puts their family first in
        // m_FontNames, and fills the ascent and line spacing when unknown.
        void LoadFacesFromMemory();
        // The first name with a face of style 0 gives the metrics at size.
        static bool ComputeMetricsFromFaces(FontFaceCache& cache, const FontNameList& names, int32_t size, const FallbackFontList& fallbacks, float& ascent, float& lineSpacing);
        // The glyph's 8-bit coverage rows (pitch bytes apart), or null; the
        // outputs are written whenever a glyph was loaded. The rows stay
        // valid until the next glyph is loaded.
        const uint8_t* RenderGlyph(uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& placement, float& advance, uint32_t code, int32_t size, float scale, int32_t style);

        // Dynamic fonts: every printable character of the text (tags
        // skipped, each at the size and style its markup gives) in the
        // atlas at the scale; false when the atlas cannot hold them or the
        // scale is not in (0, 4096].
        bool RequestCharacters(const uint16_t* chars, int32_t count, int32_t size, int32_t style, const dynamic_array<FormatChange>* formatChanges, float scale);
        // Renders, places, uploads and records one glyph (character already
        // case-converted); false when no cell has room.
        bool AddCharacterToTexture(uint16_t character, int32_t size, int32_t style, float scale);
        // Empties the atlas and re-creates the texture at the atlas size;
        // false when that size is above the maximum or there is no 2D
        // texture.
        bool ResetDynamicTexture();
        // Doubles the shorter side and raises the cell size for glyphs of
        // glyphPixels.
        void GrowTexture(uint32_t glyphPixels);
        void ResetPacking();
        bool IsRectFree(const AtlasRect& rect) const;
        // Places a glyph rectangle of w × h in the current cell or a later
        // one; false when none has room.
        bool FindRoom(int32_t w, int32_t h, AtlasRect& placed);
        void AddCharacterInfo(const Rectf& uv, const Rectf& vert, int32_t character, bool flipped, int32_t size, int32_t style, float advance, float scale);
        // The index of the character at which the advances passed width;
        // count when they never do; -1 at a character without an advance.
        int32_t GetCharacterIndexAtWidth(const uint16_t* chars, int32_t count, int32_t size, int32_t style, float width);
        // Calls the script font's texture-rebuilt hook when the font has a
        // script object.
        void InvokeTextureRebuilt();

        uint32_t GetTexWidth() const { return m_TexWidth; }
        uint32_t GetTexHeight() const { return m_TexHeight; }
        uint32_t GetCellSize() const { return m_CellSize; }
        int32_t GetCellIndex() const { return m_CellIndex; }
        const dynamic_array<AtlasRect>& GetUsedRects() const { return m_UsedRects; }
        const AtlasPositionSet& GetFreePositions() const { return m_FreePositions; }

        std::map<KerningPair, float> m_KerningValues;
        float m_Tracking = 1.0f;
        int32_t m_CharacterSpacing = 0;
        int32_t m_CharacterPadding = 1;
        int32_t m_AsciiStartOffset = 0;
        bool m_UseLegacyBoundsCalculation = false;
        int32_t m_ConvertCase = 0;
        float m_PixelScale = 0.1f;
        dynamic_array<CharacterInfo> m_CharacterRects;
        dynamic_array<char> m_FontData;
        FontNameList m_FontNames;
        FallbackFontList m_FallbackFonts;
        uint32_t m_DefaultStyle = 0;
        float m_Ascent = 0.0f;
        float m_Descent = 0.0f;
        int32_t m_FontRenderingMode = 0;
        FontFaceCache m_FaceCache;

    private:
        // The lookup set's first entry not ordered before the key, or null
        // when none equals it.
        const CharacterInfo* FindCharacter(uint32_t code, int32_t size, int32_t style, int32_t* flags, float scale) const;

        // The font's texture when it is a 2D texture.
        Texture2D* GetAtlasTexture() const;

        Font& m_Owner;
        dynamic_array<CharacterInfo> m_CharacterLookup;
        dynamic_array<AtlasRect> m_UsedRects;
        AtlasPositionSet m_FreePositions;
        AtlasPositionSet::iterator m_NextPosition;
        uint32_t m_TexWidth = 256;
        uint32_t m_TexHeight = 256;
        uint32_t m_CellSize = 1;
        int32_t m_CellIndex = 0;
    };
}
