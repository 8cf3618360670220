/*
 * Builds an eight-bit mask of the neighbours that match a cell's brush, and turns, compares and
 * converts such masks. GetOrientation gathers the bits in grid directions, lets ApplyBorder fill
 * in those beyond the grid's edge, and finally turns the mask back by the tile's rotation. Turning
 * goes through three constant tables, which the symmetry methods also use to find masks that
 * differ only by quarter turns. Nothing here keeps state between calls.
 */
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::Object;

    namespace
    {
        // Indexed by bit together with kColumnOffsets and kForwardBit, so reordering one list
        // means reordering all three, as well as the side and corner constants.
        constexpr int32_t kRowOffsets[8] = { -1, -1, -1, 0, 0, 1, 1, 1 };
        constexpr int32_t kColumnOffsets[8] = { -1, 0, 1, -1, 1, -1, 0, 1 };
        // Where one forward quarter turn takes each bit.
        constexpr int32_t kForwardBit[8] = { 2, 4, 7, 1, 6, 0, 3, 5 };

        // Entry i: the image of bit i after the turns, as a mask.
        struct TurnTable
        {
            uint8_t images[8] = {};

            // Follows kForwardBit once per turn: with three turns bit 4 goes to 6, 3 and then 1,
            // which is one turn back, so images[4] is 0x02.
            explicit TurnTable(int32_t forwardTurns)
            {
                for (int32_t bit = 0; bit < 8; ++bit)
                {
                    int32_t image = bit;
                    for (int32_t turn = 0; turn < forwardTurns; ++turn)
                        image = kForwardBit[image];
                    images[bit] = static_cast<uint8_t>(1 << image);
                }
            }

            uint8_t Apply(uint8_t mask) const
            {
                uint8_t result = 0;
                for (int32_t bit = 0; bit < 8; ++bit)
                    if ((mask & (1 << bit)) != 0)
                        result |= images[bit];
                return result;
            }
        };

        const TurnTable kOneForward(1);
        const TurnTable kHalfTurn(2);
        const TurnTable kOneBack(3);

        bool Accepts(CoalesceMode mode, const Ref<Brush>& own, const Ref<Brush>& neighbour, const Ref<CoalescingSettings>& settings)
        {
            // A lambda, so that the group set is fetched only in the modes that need it;
            // OwnAndGroups skips it when the brush already matches.
            const auto inGroups = [&] { return settings->get_CoalescingGroups()->Contains(neighbour->group); };
            switch (mode)
            {
                case CoalesceMode::Own:
                    return Object::op_Equality(neighbour, own);
                case CoalesceMode::Other:
                    return !Object::op_Equality(neighbour, own);
                case CoalesceMode::Any:
                    return true;
                case CoalesceMode::Groups:
                    return inGroups();
                case CoalesceMode::OwnAndGroups:
                    return Object::op_Equality(neighbour, own) || inGroups();
                default:
                    return false;
            }
        }
    }

    uint8_t NeighbourMasks::GetOrientation(const Ref<TileSystem>& system, int32_t row, int32_t column, const Ref<Brush>& brush, int32_t rotation)
    {
        Ref<CoalescingSettings> settings = As<CoalescingSettings>(brush);
        if (settings.IsNull())
            return 0;
        const CoalesceMode mode = settings->get_Coalesce();
        if (mode == CoalesceMode::None)
            return 0;
        const bool withRotated = settings->get_CoalesceWithRotated();
        uint8_t mask = 0;
        for (int32_t bit = 0; bit < 8; ++bit)
        {
            const int32_t neighbourRow = row + kRowOffsets[bit];
            const int32_t neighbourColumn = column + kColumnOffsets[bit];
            if (!system->InBounds(neighbourRow, neighbourColumn))
                continue;
            Ref<TileData> tile = system->GetTile(neighbourRow, neighbourColumn);
            if (tile.IsNull() || !Object::op_Implicit(tile->brush))
                continue;
            if (!withRotated && tile->get_PaintedRotation() != rotation)
                continue;
            if (Accepts(mode, brush, tile->brush, settings))
                mask |= static_cast<uint8_t>(1 << bit);
        }
        // Edges belong to the grid, so the border bits must go in before the turn. With rotation
        // 1, a neighbour at column+1 gives 0x10, which turns back to 0x02.
        if (settings->get_CoalesceWithBorder())
            mask = ApplyBorder(system, row, column, mask);
        return RotateMaskBack(mask, rotation);
    }

    uint8_t NeighbourMasks::ApplyBorder(const Ref<TileSystem>& system, int32_t row, int32_t column, uint8_t mask)
    {
        const int32_t lastRow = system->rows - 1;
        const int32_t lastColumn = system->columns - 1;
        const bool top = row == 0, left = column == 0, bottom = row == lastRow, right = column == lastColumn;
        // An inner cell has no neighbour outside the grid. In a grid one row high, top and bottom
        // are both true and both sides are filled.
        if (row > 0 && column > 0 && row < lastRow && column < lastColumn)
            return mask;
        int32_t m = mask;
        m |= (top ? 0x02 : 0) | (left ? 0x08 : 0) | (bottom ? 0x40 : 0) | (right ? 0x10 : 0);
        m |= (top && left ? 0x01 : 0) | (top && right ? 0x04 : 0) | (bottom && left ? 0x20 : 0) | (bottom && right ? 0x80 : 0);
        // Only side bits are tested and m is captured complete, so the order of the four edge
        // tests does not matter. For a cell in the middle of the top row with mask 0x18, m becomes
        // 0x1A and the corners 0x01 and 0x04 follow, giving 0x1F.
        const auto has = [m](int32_t bit) { return (m & bit) != 0; };
        int32_t corners = 0;
        if (top)
            corners |= (has(0x08) ? 0x01 : 0) | (has(0x10) ? 0x04 : 0);
        if (left)
            corners |= (has(0x02) ? 0x01 : 0) | (has(0x40) ? 0x20 : 0);
        if (bottom)
            corners |= (has(0x08) ? 0x20 : 0) | (has(0x10) ? 0x80 : 0);
        if (right)
            corners |= (has(0x02) ? 0x04 : 0) | (has(0x40) ? 0x80 : 0);
        return static_cast<uint8_t>(m | corners);
    }

    uint8_t NeighbourMasks::RotateMaskBack(uint8_t mask, int32_t turns)
    {
        switch (turns)
        {
            // One turn back equals three forward, hence the crossed tables for 1 and 3;
            // RotateMaskForward with the same count undoes this.
            case 1:
                return kOneBack.Apply(mask);
            case 2:
                return kHalfTurn.Apply(mask);
            case 3:
                return kOneForward.Apply(mask);
            default:
                return mask;
        }
    }

    uint8_t NeighbourMasks::RotateMaskForward(uint8_t mask, int32_t turns)
    {
        switch (turns)
        {
            case 1:
                return kOneForward.Apply(mask);
            case 2:
                return kHalfTurn.Apply(mask);
            case 3:
                return kOneBack.Apply(mask);
            default:
                return mask;
        }
    }

    bool NeighbourMasks::IsSameUpToRotation(uint8_t a, uint8_t b)
    {
        for (int32_t turns = 0; turns < 4; ++turns)
            if (a == RotateMaskForward(b, turns))
                return true;
        return false;
    }

    uint8_t NeighbourMasks::GetCanonicalMask(uint8_t mask)
    {
        // Masks that are turns of each other share the same largest value: 0x01 turns into 0x04,
        // 0x80 and 0x20, so all four give 0x80.
        uint8_t largest = mask;
        for (int32_t turns = 1; turns < 4; ++turns)
            largest = std::max(largest, RotateMaskForward(mask, turns));
        return largest;
    }

    Ref<Array<int32_t>> NeighbourMasks::GetRotatedMasks(uint8_t mask)
    {
        int32_t found[4] = {};
        int32_t count = 0;
        uint8_t current = GetCanonicalMask(mask);
        for (int32_t turn = 0; turn < 4; ++turn, current = kOneForward.Apply(current))
        {
            // Symmetric masks repeat before four turns: 0x42 becomes 0x18 and then 0x42 again, so
            // two entries remain, while 0 and 0xFF leave one.
            bool seen = false;
            for (int32_t i = 0; i < count; ++i)
                seen = seen || found[i] == current;
            if (!seen)
                found[count++] = current;
        }
        Ref<Array<int32_t>> result = Array<int32_t>::New(count);
        for (int32_t i = 0; i < count; ++i)
            result->operator[](i) = found[i];
        return result;
    }

    // XOR leaves 0 where the masks agree, so a neighbour absent in both counts as a match too. For
    // 0x02 and 0x0A only bit 3 differs, giving 3 of 4.
    int32_t NeighbourMasks::CountSideMatches(uint8_t a, int32_t b) { return __builtin_popcount(~(a ^ static_cast<uint8_t>(b)) & kSideBits); }

    int32_t NeighbourMasks::CountCornerMatches(uint8_t a, int32_t b) { return __builtin_popcount(~(a ^ static_cast<uint8_t>(b)) & kCornerBits); }

    Ref<String> NeighbourMasks::MaskToText(int32_t mask)
    {
        if (mask < 0 || mask > 255)
            Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(KitTexts::kMaskOutOfRange), String::NewFromUTF8("mask")));
        // The text runs from bit 0 to bit 7, the reverse of usual binary notation: 0x0B gives
        // "11010000".
        char text[9] = {};
        for (int32_t bit = 0; bit < 8; ++bit)
            text[bit] = (mask & (1 << bit)) != 0 ? '1' : '0';
        return String::NewFromUTF8(text, 8);
    }

    uint8_t NeighbourMasks::TextToMask(const Ref<String>& text)
    {
        uint8_t mask = 0;
        // Characters other than '1' leave the bit clear. The loop does not look at the length, so
        // the text needs at least eight characters.
        for (int32_t bit = 0; bit < 8; ++bit)
            if (text->GetChar(bit) == u'1')
                mask |= static_cast<uint8_t>(1 << bit);
        return mask;
    }
}
