/*
 * Provides a row and column pair with equality, hashing and component-wise arithmetic, plus a
 * comparer object through which hashed collections can use it as a key. The operators and the op_
 * functions lead to the same code, so cell equality has a single definition in the typed Equals.
 * The comparer forwards to the struct's methods too, which keeps its equality and its hash in step
 * with them.
 */
#pragma once
// "TileMapKit.TileIndex": a cell of a tile system. Row 0 is the top row and
// rows grow downwards; columns grow to the right.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace TileMapKit
{
    struct TileIndex
    {
        TARVO_STRUCT_NAMED(TileIndex, "TileIndex", "TileMapKit", KitTexts::kGameImage)
        int32_t row = 0;
        int32_t column = 0;

        TileIndex() = default;
        TileIndex(int32_t inRow, int32_t inColumn) : row(inRow), column(inColumn) {}
        void Ctor(int32_t inRow, int32_t inColumn) { row = inRow, column = inColumn; }

        // Only declared here, as the struct is still incomplete at this point; the inline
        // definitions after it let several translation units include the header.
        static const TileIndex zero;
        static const TileIndex invalid;

        bool Equals(const TileIndex& other) const { return row == other.row && column == other.column; }
        // False unless other is a boxed TileIndex.
        bool Equals(const Ref<ScriptObject>& other) const;
        // Equal cells give equal hashes, but unequal ones may collide: (2, 3) and (3, 2) both give
        // 1, and zero and invalid both give 0. Equals has to decide.
        int32_t GetHashCode() const { return row ^ column; }
        Ref<String> ToString() const;

        // There is no range check: zero minus (1, 1) gives (-1, -1), which compares equal to
        // invalid.
        static TileIndex op_Addition(TileIndex a, TileIndex b) { return TileIndex(a.row + b.row, a.column + b.column); }
        static TileIndex op_Subtraction(TileIndex a, TileIndex b) { return TileIndex(a.row - b.row, a.column - b.column); }
        static TileIndex op_UnaryNegation(TileIndex a) { return TileIndex(-a.row, -a.column); }
        static bool op_Equality(TileIndex a, TileIndex b) { return a.Equals(b); }
        static bool op_Inequality(TileIndex a, TileIndex b) { return !a.Equals(b); }

        friend TileIndex operator+(TileIndex a, TileIndex b) { return op_Addition(a, b); }
        friend TileIndex operator-(TileIndex a, TileIndex b) { return op_Subtraction(a, b); }
        friend TileIndex operator-(TileIndex a) { return op_UnaryNegation(a); }
        friend bool operator==(TileIndex a, TileIndex b) { return a.Equals(b); }
        friend bool operator!=(TileIndex a, TileIndex b) { return !a.Equals(b); }
    };

    inline const TileIndex TileIndex::zero{ 0, 0 };
    inline const TileIndex TileIndex::invalid{ -1, -1 };

    // The shared comparer of hashed sets and dictionaries keyed by cells.
    class TileIndexComparer : public ScriptObject, public IEqualityComparer<TileIndex>
    {
        TARVO_CLASS_NAMED(TileIndexComparer, ScriptObject, "TileIndexComparer", "TileMapKit", KitTexts::kGameImage, IEqualityComparer<TileIndex>)
    public:
        static Ref<TileIndexComparer> get_Instance();
        bool Equals(const TileIndex& x, const TileIndex& y) override { return x.Equals(y); }
        int32_t GetHashCode(const TileIndex& index) override { return index.GetHashCode(); }
    };
}
