#pragma once
// "TarvoEngine.AutoLayoutGroup": an entry that stacks child entries
// vertically or horizontally. Measuring sums the children along the axis
// (gaps from the larger adjoining margin, spacing between non-space
// children) and takes their widest across it; distributing interpolates
// between the children's minimum and maximum sizes and hands what is left
// to the stretching ones by weight. Weights accumulate, so a group is
// measured once per build.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutEntry.h"

namespace TarvoEngine
{
    struct AutoLayoutAxis;

    class AutoLayoutGroup : public AutoLayoutEntry
    {
        TARVO_CLASS_NAMED(AutoLayoutGroup, AutoLayoutEntry, "AutoLayoutGroup", "TarvoEngine", kEngineImage)
    public:
        void Ctor();

        Ref<RectOffset> get_margin() override { return m_Margin; }
        void CalcWidth() override;
        void CalcHeight() override;
        void SetHorizontal(float x, float width) override;
        void SetVertical(float y, float height) override;
        void ApplyStyleSettings(const Ref<GUIStyle>& style) override;
        void ApplyOptions(const Ref<Options>& options) override;
        Ref<String> ToString() override;

        void Add(const Ref<AutoLayoutEntry>& entry) { entries->Add(entry); }
        // The next child in recording order; past the last, the argument
        // error naming the cursor, the count and the event's type.
        Ref<AutoLayoutEntry> GetNext();
        void ResetCursor() { cursor = 0; }

        Ref<List<Ref<AutoLayoutEntry>>> entries;
        bool isVertical = true;
        bool localCoords = false;
        float spacing = 0;
        int32_t windowID = -1;
        int32_t cursor = 0;
        int32_t stretchableCountX = 100, stretchableCountY = 100;
        bool heightOptionGiven = false, widthOptionGiven = false;
        float childMinWidth = 100, childMaxWidth = 100, childMinHeight = 100, childMaxHeight = 100;
        Ref<RectOffset> m_Margin;

    private:
        // alongAxis: the children are stacked on this axis (summed), else
        // placed across it (the widest counts).
        void Measure(const AutoLayoutAxis& axis, bool alongAxis);
        void Distribute(const AutoLayoutAxis& axis, bool alongAxis, float start, float size);
    };
}
