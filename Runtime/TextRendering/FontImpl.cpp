/*
 * Answers character lookups for a font. Each request is reduced to a key (case conversion and
 * offset, a size cap, a fixed font's own size and style) and searched for by bisection in
 * m_CharacterLookup; the public queries then read the entry found or report a miss.
 * BuildCharacterLookup fills that array from m_CharacterRects, so a fixed font finds its stored
 * entries only after it has run.
 */
#include "Runtime/TextRendering/FontImpl.h"

#include <algorithm>
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    namespace
    {
        // An ASCII letter of the other case moved into this one, as a
        // signed byte (codes of 128 and up turn negative).
        int32_t ConvertCase(uint32_t code, uint32_t firstOther, int32_t shift)
        {
            const int8_t low = int8_t(uint8_t(code));
            // The difference wraps within eight bits, so one comparison checks both ends of the
            // range: with firstOther 'a', code 'A' gives 65 - 97 = 224, which is not below 26, and
            // is left alone.
            if (uint8_t(code - firstOther) < 26)
                return int8_t(uint8_t(low + shift));
            return low;
        }

        int32_t CurrentFrameCount()
        {
            const TimeManager* time = GetTimeManager();
            return time != nullptr ? time->GetFrameCount() : 0;
        }
    }

    FontImpl::FontImpl(Font& owner, MemoryLabel label)
        : m_CharacterRects(label), m_FontData(label), m_Owner(owner), m_CharacterLookup(label), m_UsedRects(label)
    {
        ResetPacking();
    }

    // The faces read m_FontData in place: they close first.
    FontImpl::~FontImpl()
    {
        m_FaceCache.Clear();
    }

    int32_t FontImpl::CharacterToIndex(uint32_t code) const
    {
        int32_t converted;
        if (m_ConvertCase == 1)
            converted = ConvertCase(code, 'a', -32);
        else if (m_ConvertCase == 2)
            converted = ConvertCase(code, 'A', 32);
        else
            converted = int32_t(code);
        // Subtracted as unsigned, since a signed difference could overflow with an extreme offset.
        return int32_t(uint32_t(converted) - uint32_t(m_AsciiStartOffset));
    }

    void FontImpl::NormalizeSizeAndStyle(int32_t& size, int32_t& style, int32_t* flags) const
    {
        if (IsDynamic())
            return;
        if (size != m_Owner.m_FontSize)
        {
            size = m_Owner.m_FontSize;
            // Bits are only added, so the caller clears the flags before the request.
            if (flags != nullptr)
                *flags |= 1;
        }
        if (style != 0)
        {
            style = 0;
            if (flags != nullptr)
                *flags |= 2;
        }
    }

    const CharacterInfo* FontImpl::FindCharacter(uint32_t code, int32_t size, int32_t style, int32_t* flags, float scale) const
    {
        // Zero asks for the font's own size. It is resolved before the sizes are compared, so for
        // font sizes up to the cap it does not count as an override.
        if (size == 0)
            size = m_Owner.m_FontSize;
        size = std::min(size, kMaxFontSize);
        NormalizeSizeAndStyle(size, style, flags);
        CharacterInfo key;
        key.index = uint32_t(CharacterToIndex(code));
        key.size = size;
        key.style = style;
        key.scale = scale;
        key.advance = 0.0f;
        const CharacterInfo* found = std::lower_bound(m_CharacterLookup.begin(), m_CharacterLookup.end(), key, &CharacterInfoLess);
        // lower_bound gives the first entry not ordered before the key; it is a match only when
        // the key is not ordered before it either. The pointer leads into the array and may not
        // outlive an insertion.
        if (found == m_CharacterLookup.end() || CharacterInfoLess(key, *found))
            return nullptr;
        return found;
    }

    bool FontImpl::GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped, int32_t* flags, float scale) const
    {
        const CharacterInfo* info = FindCharacter(code, size, style, flags, scale);
        if (info == nullptr)
        {
            vert = Rectf();
            uv = Rectf();
            flipped = false;
            return false;
        }
        vert = info->vert;
        uv = info->uv;
        flipped = info->flipped;
        return true;
    }

    bool FontImpl::HasCharacterInSize(uint32_t code, int32_t size, int32_t style, int32_t* flags, float scale)
    {
        const CharacterInfo* info = FindCharacter(code, size, style, flags, scale);
        if (info == nullptr)
            return false;
        const_cast<CharacterInfo*>(info)->lastUsedFrame = CurrentFrameCount();
        return true;
    }

    bool FontImpl::HasCharacter(uint32_t code, int32_t size, int32_t style)
    {
        if (IsDynamic())
            return code >= 32;
        return HasCharacterInSize(code, size, style, nullptr, 1.0f);
    }

    float FontImpl::GetCharacterAdvance(uint32_t code, int32_t size, int32_t style, int32_t* flags, float scale) const
    {
        const CharacterInfo* info = FindCharacter(code, size, style, flags, scale);
        // A miss gives 0, which the caller cannot tell from an entry whose advance is 0.
        return info != nullptr ? info->advance * m_Tracking : 0.0f;
    }

    void FontImpl::InsertCharacterLookup(const CharacterInfo& info)
    {
        InsertCharacterSorted(m_CharacterLookup, info);
    }

    void FontImpl::BuildCharacterLookup()
    {
        m_CharacterLookup.clear();
        for (size_t i = 0; i < m_CharacterRects.size(); ++i)
        {
            // Taken by reference: the resolved index and size are written back to m_CharacterRects
            // as well as copied into the lookup, so a later rebuild starts from the resolved
            // values.
            CharacterInfo& info = m_CharacterRects[i];
            if (info.index == UINT32_MAX)
                info.index = uint32_t(i);
            if (info.size == 0)
                info.size = m_Owner.m_FontSize;
            InsertCharacterLookup(info);
        }
    }
}
