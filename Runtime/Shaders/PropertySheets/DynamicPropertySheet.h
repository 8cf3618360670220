#pragma once
// A property sheet that render code fills value by value while it prepares
// draws. New float, vector and matrix values are written into the data at
// once, but their names and descriptors wait in a pending list, merged into
// the typed layout in one pass before the sheet is handed to the device.
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

class DynamicPropertySheet : public ShaderPropertySheet
{
public:
    struct PendingProperty
    {
        int32_t type; // kFloat, kVector or kMatrix
        int32_t nameID;
        uint32_t descriptor; // already addresses the value in the data
    };

    // Flags of SetVector: kColorFlag, and append without looking up.
    enum : uint32_t { kAppendFlag = 1u << 2 };

    explicit DynamicPropertySheet(MemoryLabel label = kMemShader);

    // Render code's per-object vectors. Unless kAppendFlag is set, a vector
    // of the id (merged or pending) is overwritten in place, kColorFlag
    // marking it a colour; otherwise a pending entry is appended with the
    // value after the data. A colour's red, green and blue are stored linear
    // when the project renders in linear space. Nothing when the data would
    // pass 1 MiB.
    void SetVector(int32_t nameID, const Vector4f& value, uint32_t flags);

    // Inserts the pending entries, each at the end of its type in list order,
    // and empties the list: the layout that adding them one by one would
    // give. False, changing nothing, when memory ran out.
    bool MergePending();

    size_t GetPendingCount() const { return m_Pending.size(); }

protected:
    dynamic_array<PendingProperty> m_Pending;
};
