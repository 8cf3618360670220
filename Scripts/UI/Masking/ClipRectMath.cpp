/*
 * Turns a rect transform into a rectangle in a canvas's space, and reduces a list of masks to the
 * one rectangle they share. An all-zero rect stands for no result, and validRect tells the caller
 * so for the masks.
 */
#include "Scripts/UI/Masking/ClipRectMath.h"

#include <algorithm>
#include "Scripts/UI/Masking/RectMask2D.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    // Has to run before GetCanvasRect, which overwrites both arrays on each call.
    void RectVertexClipper::Ctor()
    {
        m_WorldCorners = Array<TE::Vector3>::New(4);
        m_CanvasCorners = Array<TE::Vector3>::New(4);
    }

    TE::Rect RectVertexClipper::GetCanvasRect(const Ref<TE::RectTransform>& t, const Ref<TE::Canvas>& c)
    {
        if (c == nullptr)
            return TE::Rect(0, 0, 0, 0);
        t->GetCornersInWorldSpace(m_WorldCorners);
        Ref<TE::Transform> canvasTransform = c->get_transform();
        for (int32_t i = 0; i < 4; ++i)
            (*m_CanvasCorners)[i] = canvasTransform->InverseTransformPoint((*m_WorldCorners)[i]);
        // Corners 0 and 2 lie on a diagonal, so they describe the whole rect while its edges run
        // parallel to the canvas axes.
        const TE::Vector3 c0 = (*m_CanvasCorners)[0], c2 = (*m_CanvasCorners)[2];
        return TE::Rect(c0.x, c0.y, c2.x - c0.x, c2.y - c0.y);
    }

    // Spans 0 to 10 and 5 to 20 meet in 5 to 10, a width of 5.
    TE::Rect ClipRectMath::RectIntersect(TE::Rect a, TE::Rect b)
    {
        const float xMin = std::max(a.get_x(), b.get_x());
        const float xMax = std::min(a.get_x() + a.get_width(), b.get_x() + b.get_width());
        const float yMin = std::max(a.get_y(), b.get_y());
        const float yMax = std::min(a.get_y() + a.get_height(), b.get_y() + b.get_height());
        if (xMax >= xMin && yMax >= yMin)
            return TE::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
        return TE::Rect(0, 0, 0, 0);
    }

    TE::Rect ClipRectMath::FindCullAndClipWorldRect(const Ref<List<Ref<RectMask2D>>>& rectMaskParents, bool& validRect)
    {
        validRect = false;
        if (rectMaskParents->get_Count() == 0)
            return TE::Rect(0, 0, 0, 0);
        // Starts from a real mask, because intersecting with an empty rect would leave nothing.
        // Meeting itself again in the loop changes nothing.
        TE::Rect current = rectMaskParents->get_Item(0)->get_canvasRect();
        for (int32_t i = 0; i < rectMaskParents->get_Count(); ++i)
            current = RectIntersect(current, rectMaskParents->get_Item(i)->get_canvasRect());
        // RectIntersect lets touching masks through with a zero width or height, so they are
        // turned away here.
        if (current.get_width() <= 0 || current.get_height() <= 0)
            return TE::Rect(0, 0, 0, 0);
        validRect = true;
        const float x = current.get_x(), y = current.get_y();
        const float xMax = x + current.get_width(), yMax = y + current.get_height();
        return TE::Rect(x, y, xMax - x, yMax - y);
    }
}
