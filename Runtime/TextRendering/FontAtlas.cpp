// The dynamic font atlas: glyphs rendered on demand and packed into square
// cells of the font's alpha texture, the texture grown and rebuilt when a
// request does not fit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    namespace
    {
        // Nesting of rebuilding requests (a text-mesh refresh may request
        // again); scripts hear of a rebuild once the outermost ends.
        int32_t s_RebuildNesting = 0;

        // 128 stays 128 and 160 gives 256. Zero gives zero, and the loop stops at 2^31 because
        // another shift would turn the power into 0 and never end.
        uint32_t NextPowerOfTwo(uint32_t value)
        {
            if (value == 0)
                return 0;
            uint32_t power = 1;
            while (power < value && power < 0x80000000u)
                power <<= 1;
            return power;
        }

        int32_t CurrentFrame()
        {
            const TimeManager* time = GetTimeManager();
            return time != nullptr ? time->GetFrameCount() : 0;
        }

        // A binary search, so the set must be sorted by CharacterInfoLess. The key is present when
        // neither it nor the entry found is less than the other.
        bool ContainsKey(const dynamic_array<CharacterInfo>& set, const CharacterInfo& info)
        {
            const CharacterInfo* at = std::lower_bound(set.begin(), set.end(), info, &CharacterInfoLess);
            return at != set.end() && !CharacterInfoLess(info, *at);
        }

        int32_t UploadColorSpace(const Texture2D& texture)
        {
            return GetActiveColorSpace() == kLinearColorSpace ? texture.GetStoredColorSpace() : 0;
        }

        uint32_t MaximumAtlasSize()
        {
            const int32_t device = GetGraphicsCaps().maxTextureSize;
            return device > 0 ? std::min(uint32_t(device), kMaxAtlasSize) : kMaxAtlasSize;
        }
    }

    // The owner's texture may be of another kind; the typed pointer then gives null, so callers
    // test the result.
    Texture2D* FontImpl::GetAtlasTexture() const
    {
        return PPtr<Texture2D>(m_Owner.GetTexture());
    }

    // Clearing the set invalidates m_NextPosition, so it is pointed at the new origin entry at
    // once. m_CellIndex is left alone, which lets FindRoom use this to open the next cell.
    void FontImpl::ResetPacking()
    {
        m_FreePositions.clear();
        m_UsedRects.clear();
        m_NextPosition = m_FreePositions.insert(AtlasPosition()).first;
    }

    bool FontImpl::IsRectFree(const AtlasRect& rect) const
    {
        const int64_t cell = int64_t(m_CellSize);
        if (rect.x < 0 || rect.y < 0 || int64_t(rect.x) + rect.width > cell || int64_t(rect.y) + rect.height > cell)
            return false;
        for (const AtlasRect& used : m_UsedRects)
        {
            // Strict comparisons let rectangles share an edge: beside a used one spanning x 0 to
            // 10, a new one at x 10 is free.
            if (rect.x < used.x + used.width && rect.y < used.y + used.height && used.x < rect.x + rect.width && used.y < rect.y + rect.height)
                return false;
        }
        return true;
    }

    // Changes only the numbers; ResetDynamicTexture applies them to the texture and rejects a side
    // above the maximum. From a square the height doubles first: 256 x 256, 256 x 512, 512 x 512.
    void FontImpl::GrowTexture(uint32_t glyphPixels)
    {
        if (m_TexWidth < m_TexHeight)
            m_TexWidth *= 2;
        else
            m_TexHeight *= 2;
        // Four glyph sizes to a side, rounded up: 40 pixels ask for 160 and get 256, unless the
        // cell is already larger.
        m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, NextPowerOfTwo(4 * glyphPixels)));
    }

    bool FontImpl::ResetDynamicTexture()
    {
        if (!IsDynamic())
            return true;
        const uint32_t maximum = MaximumAtlasSize();
        Texture2D* texture = GetAtlasTexture();
        // Tested before anything is cleared, so glyphs already placed stay usable when the request
        // cannot fit.
        if (m_TexWidth > maximum || m_TexHeight > maximum)
        {
            ErrorString(Format("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a single texture (max size %i). "
                               "Try using less text or a smaller font size.",
                m_Owner.GetName(), int32_t(maximum))
                            .c_str());
            // The texture keeps its size and glyphs: so do the numbers
            // placements are made with.
            m_TexWidth = texture != nullptr ? uint32_t(std::max(texture->GetDataWidth(), 1)) : maximum;
            m_TexHeight = texture != nullptr ? uint32_t(std::max(texture->GetDataHeight(), 1)) : maximum;
            m_TexWidth = std::min(m_TexWidth, maximum);
            m_TexHeight = std::min(m_TexHeight, maximum);
            m_CellSize = std::min(m_CellSize, std::min(m_TexWidth, m_TexHeight));
            return false;
        }
        m_CharacterRects.clear_dealloc();
        m_CharacterLookup.clear();
        if (texture == nullptr)
            return false;
        GfxDevice* device = GetGfxDeviceUnchecked();
        const GfxRendererID renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
        const bool alwaysRecreate = renderer == kGfxRendererMetal || renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x
            || renderer == kGfxRendererOpenGLCore;
        if (alwaysRecreate || uint32_t(texture->GetDataWidth()) != m_TexWidth || uint32_t(texture->GetDataHeight()) != m_TexHeight || !texture->IsUploaded())
        {
            if (!texture->InitTexture(int32_t(m_TexWidth), int32_t(m_TexHeight), kTexFormatAlpha8, 0, 1, -1, nullptr))
                return false;
            texture->Apply(false, false);
        }
        if (device != nullptr)
        {
            // Glyph uploads write only the bitmap inside its padding, so without this clear the
            // padding would show pixels of earlier glyphs.
            dynamic_array<uint8_t> zeros(kMemTempAlloc);
            zeros.resize_initialized(size_t(m_TexWidth) * m_TexHeight, 0);
            device->UploadTextureSubData2D(texture->GetTextureID(), zeros.data(), zeros.size(), 0, 0, 0, int32_t(m_TexWidth), int32_t(m_TexHeight),
                kTexFormatAlpha8, UploadColorSpace(*texture));
        }
        ResetPacking();
        m_CellIndex = 0;
        // Eight font sizes to a side: size 16 gives cells of 128. A larger cell set by GrowTexture
        // is kept, so the glyph that forced the rebuild has its room.
        const uint32_t wanted = m_Owner.m_FontSize > 0 ? NextPowerOfTwo(8 * uint32_t(std::min(m_Owner.m_FontSize, kMaxFontSize))) : 0;
        m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, wanted));
        return true;
    }

    // First fit over the free corners of the current cell, resuming after the last placement and
    // wrapping once to the start. When nothing fits, the next cell is opened and the old one is
    // not revisited before a reset. A rectangle larger than a cell therefore uses up all the cells
    // that remain.
    bool FontImpl::FindRoom(int32_t w, int32_t h, AtlasRect& placed)
    {
        for (;;)
        {
            AtlasPositionSet::iterator found = m_FreePositions.end();
            const bool fromStart = m_NextPosition == m_FreePositions.begin();
            for (AtlasPositionSet::iterator it = m_NextPosition; it != m_FreePositions.end() && found == m_FreePositions.end(); ++it)
                if (IsRectFree(AtlasRect{ it->x, it->y, w, h }))
                    found = it;
            if (found == m_FreePositions.end() && !fromStart)
            {
                m_NextPosition = m_FreePositions.begin();
                for (AtlasPositionSet::iterator it = m_NextPosition; it != m_FreePositions.end() && found == m_FreePositions.end(); ++it)
                    if (IsRectFree(AtlasRect{ it->x, it->y, w, h }))
                        found = it;
            }
            if (found != m_FreePositions.end())
            {
                // There may be space before the corner, so the rectangle slides towards x 0, then
                // y 0, until a used one or the cell's edge stops it.
                AtlasRect rect{ found->x, found->y, w, h };
                while (IsRectFree(AtlasRect{ rect.x - 1, rect.y, w, h }))
                    --rect.x;
                while (IsRectFree(AtlasRect{ rect.x, rect.y - 1, w, h }))
                    --rect.y;
                m_UsedRects.push_back(rect);
                // The successor is taken before the erase, which invalidates only the erased
                // iterator.
                m_NextPosition = std::next(found);
                m_FreePositions.erase(found);
                // Corners on the cell's far edge are left out, as nothing fits there. A 10 by 20
                // rectangle at the origin leaves (10, 0) and (0, 20).
                if (int64_t(rect.x) + w < int64_t(m_CellSize))
                    m_FreePositions.insert(AtlasPosition{ rect.x + w, rect.y });
                if (int64_t(rect.y) + h < int64_t(m_CellSize))
                    m_FreePositions.insert(AtlasPosition{ rect.x, rect.y + h });
                placed = rect;
                return true;
            }
            const uint64_t cells = uint64_t(m_TexWidth / m_CellSize) * uint64_t(m_TexHeight / m_CellSize);
            if (uint64_t(m_CellIndex) + 1 >= cells)
                return false;
            ++m_CellIndex;
            ResetPacking();
        }
    }

    // False tells RequestCharacters to rebuild the atlas and try again. The style recorded is the
    // one asked for, without m_DefaultStyle, so a later lookup with the same style matches.
    bool FontImpl::AddCharacterToTexture(uint16_t character, int32_t size, int32_t style, float scale)
    {
        uint32_t width = 0;
        uint32_t rows = 0;
        int32_t pitch = 0;
        Rectf vert;
        float advance = 0.0f;
        const uint8_t* bitmap = RenderGlyph(width, rows, pitch, vert, advance, character, size, scale, style | int32_t(m_DefaultStyle));
        // A size without pixels becomes an empty glyph with no advance. One whose size is zero to
        // begin with keeps its advance.
        if (bitmap == nullptr && width * rows != 0)
        {
            width = rows = 0;
            advance = 0.0f;
        }
        // Stored glyphs are at least as tall as wide, rows packed tight.
        bool flipped = false;
        uint32_t storedWidth = width;
        uint32_t storedRows = rows;
        dynamic_array<uint8_t> packed(kMemTempAlloc);
        const uint8_t* stored = bitmap;
        if (bitmap != nullptr && rows < width)
        {
            // The bitmap is mirrored across a diagonal. With width 3 and 2 rows, the first source
            // pixel goes to index 2 x 2 + 1 = 5 and the last to index 0. The flag is recorded
            // because the texture coordinates do not show the turn.
            flipped = true;
            storedWidth = rows;
            storedRows = width;
            packed.resize_uninitialized(size_t(width) * rows);
            for (uint32_t k = 0; k < rows; ++k)
                for (uint32_t c = 0; c < width; ++c)
                    packed[size_t(width - 1 - c) * storedWidth + (rows - 1 - k)] = bitmap[ptrdiff_t(k) * pitch + c];
            stored = packed.data();
        }
        else if (bitmap != nullptr && pitch != int32_t(width))
        {
            // The upload takes rows without gaps, while the pitch may exceed the width or be
            // negative, hence the signed offsets.
            packed.resize_uninitialized(size_t(width) * rows);
            for (uint32_t k = 0; k < rows; ++k)
                memcpy(packed.data() + size_t(k) * width, bitmap + ptrdiff_t(k) * pitch, width);
            stored = packed.data();
        }
        const int32_t padding = m_CharacterPadding;
        // Padding is in pixels and vert is unscaled, so 1 pixel at scale 2 adds 0.5 on each side.
        // The height is negative, measured from y, so growing outwards raises y and lowers the
        // height.
        const float padded = float(padding) / scale;
        vert.x -= padded;
        vert.y += padded;
        vert.width += 2.0f * padded;
        vert.height -= 2.0f * padded;
        const int32_t w = int32_t(storedWidth) + m_CharacterSpacing + 2 * padding;
        const int32_t h = int32_t(storedRows) + m_CharacterSpacing + 2 * padding;
        AtlasRect rect;
        if (w <= 0 || h <= 0 || !FindRoom(w, h, rect))
            return false;
        // Cells are numbered row by row. At width 256 with cells of 128, cell 3 has offset 384:
        // 384 % 256 = 128 and 128 x (384 / 256) = 128, so its origin is (128, 128).
        const uint32_t cellOffset = uint32_t(m_CellIndex) * m_CellSize;
        const int32_t tx = rect.x + int32_t(cellOffset % m_TexWidth);
        const int32_t ty = rect.y + int32_t(m_CellSize * (cellOffset / m_TexWidth));
        Texture2D* texture = GetAtlasTexture();
        GfxDevice* device = GetGfxDeviceUnchecked();
        if (stored != nullptr && texture != nullptr && device != nullptr && tx + padding + int32_t(storedWidth) <= texture->GetDataWidth()
            && ty + padding + int32_t(storedRows) <= texture->GetDataHeight())
            device->UploadTextureSubData2D(texture->GetTextureID(), stored, size_t(storedRows) * storedWidth, 0, tx + padding, ty + padding,
                int32_t(storedWidth), int32_t(storedRows), kTexFormatAlpha8, UploadColorSpace(*texture));
        const float texWidth = float(m_TexWidth);
        const float texHeight = float(m_TexHeight);
        // Starts at the far edge with a negative height, like vert. A 10 by 20 bitmap with padding
        // 1 at (0, 0) in 256 x 256 gives y 22 / 256 and height -22 / 256.
        const Rectf uv(float(tx) / texWidth, float(int32_t(storedRows) + ty + 2 * padding) / texHeight, float(int32_t(storedWidth) + 2 * padding) / texWidth,
            -float(int32_t(storedRows) + 2 * padding) / texHeight);
        AddCharacterInfo(uv, vert, character, flipped, size, style, advance, scale);
        return true;
    }

    void FontImpl::AddCharacterInfo(const Rectf& uv, const Rectf& vert, int32_t character, bool flipped, int32_t size, int32_t style, float advance, float scale)
    {
        CharacterInfo info;
        // The subtraction may wrap for characters below the offset; RequestCharacters adds the
        // offset back and narrows to 16 bits, which restores them.
        info.index = uint32_t(character - m_AsciiStartOffset);
        info.uv = uv;
        info.vert = vert;
        info.advance = advance;
        info.size = size != 0 ? size : m_Owner.m_FontSize;
        info.style = style;
        info.scale = scale;
        info.lastUsedFrame = CurrentFrame();
        info.flipped = flipped;
        m_CharacterRects.push_back(info);
        InsertCharacterLookup(info);
    }

    // Gathers the distinct keys of the text first, then places those the atlas lacks. A glyph that
    // does not fit rebuilds the atlas and restarts the whole set, so coordinates read before the
    // call may be stale after it. Fixed fonts return true at once; after false, some glyphs may be
    // absent.
    bool FontImpl::RequestCharacters(const uint16_t* chars, int32_t count, int32_t size, int32_t style, const dynamic_array<FormatChange>* formatChanges, float scale)
    {
        if (!IsDynamic())
            return true;
        // Glyphs are rendered at size × scale pixels.
        if (!(scale > 0.0f && scale <= float(kMaxAtlasSize)))
            return false;
        if (static_cast<Texture*>(PPtr<Texture>(m_Owner.GetTexture())) == nullptr && !ResetDynamicTexture())
            return false;
        // A texture of another kind takes no glyphs.
        if (GetAtlasTexture() == nullptr)
            return false;

        dynamic_array<CharacterInfo> request(kMemTempAlloc);
        request.reserve(size_t(std::max(count, 0)));
        dynamic_array<TextFormat> formats(kMemTempAlloc);
        TextFormat base;
        base.style = style;
        base.color = ColorRGBA32(255, 255, 255, 255);
        base.size = size;
        formats.push_back(base);
        int64_t sumOfSquares = 0;
        int32_t largest = 0;
        auto addKey = [&](const CharacterInfo& key) {
            if (!InsertCharacterSorted(request, key))
                return;
            sumOfSquares += int64_t(key.size) * key.size;
            largest = std::max(largest, key.size);
        };
        const size_t changeCount = formatChanges != nullptr ? formatChanges->size() : 0;
        size_t nextChange = 0;
        for (int64_t p = 0; p < count; ++p)
        {
            // Changes due at p are applied and their length skipped. With tags of 3 and 9
            // characters before an x and of 7 and 4 after it, p goes 0, 3, 12 for the x, then 13,
            // 20, 24, and the text ends.
            while (nextChange < changeCount && (*formatChanges)[nextChange].start <= p)
            {
                const FormatChange& change = (*formatChanges)[nextChange++];
                ApplyFormatChange(formats, change);
                p += std::max(change.length, 0);
            }
            if (p >= count)
                break;
            CharacterInfo key;
            key.index = uint32_t(CharacterToIndex(chars[p]));
            const int32_t top = formats.back().size;
            // Zero or less means the font's own size. The cap comes before keys are compared, so
            // sizes above it share one glyph.
            key.size = std::min(top > 0 ? top : m_Owner.m_FontSize, kMaxFontSize);
            key.style = formats.back().style;
            key.scale = scale;
            addKey(key);
        }

        const uint32_t maximum = MaximumAtlasSize();
        bool rebuilt = false;
        for (size_t i = 0; i < request.size();)
        {
            const CharacterInfo& record = request[i];
            const uint16_t character = uint16_t(record.index + uint32_t(m_AsciiStartOffset));
            // Characters below 32 get no glyph. AddCharacterToTexture must come last, or a glyph
            // already present would be placed a second time.
            if (character < 32 || HasCharacterInSize(character, record.size, record.style, nullptr, record.scale)
                || AddCharacterToTexture(character, record.size, record.style, record.scale))
            {
                ++i;
                continue;
            }
            const uint32_t glyphPixels = uint32_t(std::floor(float(largest) * scale + 0.5f));
            // The estimate below is made once; each later failure grows the atlas one step. This
            // ends because ResetDynamicTexture refuses a side above the maximum.
            if (rebuilt)
                GrowTexture(glyphPixels);
            else
            {
                // Size the atlas for this request and the glyphs other
                // texts used this frame, at the density the atlas had.
                const int32_t frame = CurrentFrame();
                int64_t total = 0;
                // The reset will erase other texts' glyphs, so those of this frame join the
                // request. Older ones are dropped, yet still count in total, which measures how
                // much the atlas held.
                for (const CharacterInfo& cached : m_CharacterLookup)
                {
                    if (cached.lastUsedFrame == frame && !ContainsKey(request, cached))
                        addKey(cached);
                    total += int64_t(cached.size) * cached.size;
                }
                // Density is squared font size per texel. Two cached glyphs of size 16 in 256 x
                // 256 give 512 / 65536 = 1/128. With one of size 200 requested the sum is 40512,
                // so 40512 x 128 x 1.1, about 5.7 million texels, are needed and growth stops at
                // 2048 x 4096.
                const float density = total > 0 ? float(total) / float(uint64_t(m_TexWidth) * m_TexHeight) : 2.0f;
                const double needed = std::floor(double(float(sumOfSquares) / density * 1.1f) + 0.5);
                const uint32_t grownPixels = uint32_t(std::floor(float(largest) * scale + 0.5f));
                while (double(uint64_t(m_TexWidth) * m_TexHeight) < needed && m_TexWidth <= maximum && m_TexHeight <= maximum)
                    GrowTexture(grownPixels);
            }
            if (!ResetDynamicTexture())
                return false;
            rebuilt = true;
            i = 0;
        }

        if (rebuilt)
        {
            // Raised before the refresh, which may re-enter this method and rebuild again. Scripts
            // are told only after the meshes are updated.
            ++s_RebuildNesting;
            RefreshAllTextMeshes();
            if (--s_RebuildNesting == 0)
                InvokeTextureRebuilt();
        }
        return true;
    }

    // Returns the index of the character that takes the sum past the width, or count when all fit;
    // an exact fit counts as fitting. With equal advances a and width 2.5a, the sums a, 2a, 3a
    // give 2. A zero advance gives -1.
    int32_t FontImpl::GetCharacterIndexAtWidth(const uint16_t* chars, int32_t count, int32_t size, int32_t style, float width)
    {
        // Requested at the size and style measured.
        RequestCharacters(chars, count, size, style, nullptr, 1.0f);
        float sum = 0.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            const float advance = GetCharacterAdvance(chars[i], size, style, nullptr, 1.0f);
            if (advance == 0.0f)
                return -1;
            sum += advance;
            if (sum > width)
                return i;
        }
        return count;
    }

    void FontImpl::InvokeTextureRebuilt()
    {
        // Without a script Font class a wrapper would be a plain object's.
        if (Scripting::ScriptClassOfNativeType(Font::GetStaticTypeRecord()) == nullptr)
            return;
        ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapper(&m_Owner);
        if (wrapper == nullptr)
            return;
        const ScriptMethodInfo* method = GetTextRenderingScriptClasses().invokeTextureRebuilt;
        if (method == nullptr)
            return;
        ScriptInvocation invocation(method);
        invocation.AddObject(wrapper);
        invocation.Invoke();
    }
}
