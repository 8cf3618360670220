/*
 * Compares canvas elements to decide whether they can share a draw state or a batch, and grows
 * bounds by a box.
 */
#include "Runtime/UI/Batching/CanvasBatchElement.h"

#include <cmath>

namespace UI
{
    void EncapsulateCanvasBounds(MinMaxAABB& bounds, const MinMaxAABB& added)
    {
        // A minimum above the maximum marks an empty box, which must not stretch the bounds.
        if (added.m_Min.x > added.m_Max.x)
            return;
        bounds.Encapsulate(added.m_Min);
        bounds.Encapsulate(added.m_Max);
    }

    bool SameCanvasDrawState(const CanvasBatchElement& q, const CanvasBatchElement& e)
    {
        constexpr float kClipTolerance = 1e-6f;
        if (q.clipEnabled != e.clipEnabled || q.textureID != e.textureID || q.alphaOnlyTexture != e.alphaOnlyTexture)
            return false;
        if (q.clipEnabled)
            for (int i = 0; i < 4; ++i)
                if (std::fabs(q.clipRect[i] - e.clipRect[i]) > kClipTolerance)
                    return false;
        return true;
    }

    bool CanBatchCanvasElements(const CanvasBatchElement& o, const CanvasBatchElement& e)
    {
        if (&o == &e)
            return true;
        // Flatness and nesting are tested on e alone, so the order of the arguments matters.
        return e.isFlat && !e.isNestedCanvas && o.material == e.material && SameCanvasDrawState(o, e);
    }
}
