#pragma once
// One character entry of a font: where its glyph lies in the font texture,
// the quad it draws relative to the pen on the baseline, and its advance.
// Entries are keyed by (index, size, style, scale); only index, uv, vert,
// advance and flipped are stored.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"

namespace TextRendering
{
    struct CharacterInfo
    {
        uint32_t index = 0;
        Rectf uv;
        Rectf vert;
        float advance = 0.0f;
        int32_t size = 0;
        int32_t style = 0;
        float scale = 1.0f;
        int32_t lastUsedFrame = 0;
        bool flipped = false;

        static const char* GetTypeString() { return "CharacterInfo"; }
        // Version 2; older entries stored their advance as "width" (a
        // registered rename) and take the quad's width as the advance.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // The lookup order: index ascending, size ascending, style descending,
    // scale ascending.
    inline bool CharacterInfoLess(const CharacterInfo& a, const CharacterInfo& b)
    {
        if (a.index != b.index)
            return a.index < b.index;
        if (a.size != b.size)
            return a.size < b.size;
        if (a.style != b.style)
            return uint32_t(a.style) > uint32_t(b.style);
        return a.scale < b.scale;
    }

    // Inserts into a set sorted by CharacterInfoLess unless an equal key is
    // present; true when inserted.
    inline bool InsertCharacterSorted(dynamic_array<CharacterInfo>& set, const CharacterInfo& info)
    {
        CharacterInfo* at = std::lower_bound(set.begin(), set.end(), info, &CharacterInfoLess);
        if (at != set.end() && !CharacterInfoLess(info, *at))
            return false;
        const size_t position = size_t(at - set.begin());
        set.push_back(info);
        CharacterInfo* data = set.data();
        memmove(static_cast<void*>(data + position + 1), static_cast<const void*>(data + position), (set.size() - 1 - position) * sizeof(CharacterInfo));
        data[position] = info;
        return true;
    }

    template<class TransferFunction>
    void CharacterInfo::Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(advance, "advance");
        if (!transfer.IsCurrentVersion())
            advance = vert.width;
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
}
