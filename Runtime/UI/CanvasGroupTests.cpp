// The canvas group: the alpha walk up the hierarchy, the setter's limits and
// its notification of the subtree.
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasGroupTests
{
    using UI::CanvasGroup;
    using UI::CanvasRenderer;

    class CanvasGroupTest : public UITest
    {
    protected:
        // Canvas > Upper (group) > Lower (group) > Element (renderer, attached
        // and synced, so that its mask shows what a notification marks).
        CanvasGroupTest()
            : canvas(AddCanvas("Canvas", UI::kCanvasOverlay)),
              upper(Add("Upper", { "RectTransform", "CanvasGroup" }, canvas.GetGameObject())),
              lower(Add("Lower", { "RectTransform", "CanvasGroup" }, &upper)),
              element(Add("Element", { "RectTransform", "CanvasRenderer" }, &lower))
        {
            element.SetActive(true);
            lower.SetActive(true);
            upper.SetActive(true);
            // Attaching marks the renderer dirty, so the sync has to follow it; after that, a set
            // flag comes from something the test did.
            renderer().Attach(&canvas, false);
            renderer().SyncDirtyElements();
        }

        CanvasGroup& upperGroup() { return Get<CanvasGroup>(upper); }
        CanvasGroup& lowerGroup() { return Get<CanvasGroup>(lower); }
        CanvasRenderer& renderer() { return Get<CanvasRenderer>(element); }
        // The walk stops before the canvas's own transform, and a parent alpha of 1 leaves the
        // product of the groups alone.
        float AlphaAtElement() { return CanvasGroup::GetGroupAlpha(element.FindTransform(), canvas.GetGameObject()->FindTransform(), 1.0f); }

        // Reading also clears: the sync resets the flags, so a second call straight after the
        // first returns false. Tests use this to throw away marks made by their own setup.
        bool Notified()
        {
            const bool notified = (renderer().GetDirtyFlags() & UI::kRendererDirtyInheritedAlpha) != 0;
            renderer().SyncDirtyElements();
            return notified;
        }

        // Members are initialised in declaration order, and each one below is created under the
        // one before it, so this order has to stay.
        UI::Canvas& canvas;
        GameObject& upper;
        GameObject& lower;
        GameObject& element;
    };

    TEST_F(CanvasGroupTest, AlphasMultiplyUpToTheCanvasUnlessAGroupIgnoresItsParents)
    {
        struct Case
        {
            const char* name;
            std::function<void()> setup;
            float expected;
        };
        // Both groups start at 0.5, so 0.25 means that both counted and 0.5 that just one did.
        const Case cases[] = {
            { "both count", [] {}, 0.25f },
            { "the lower ignores its parents", [this] { lowerGroup().SetIgnoreParentGroups(true); }, 0.5f },
            { "a disabled group adds nothing", [this] { lowerGroup().SetEnabled(false); }, 0.5f },
            { "a disabled group cuts nothing",
                [this] {
                    // If the flag of a disabled group still ended the walk, the upper group would
                    // be missed and the result would be 1 instead of 0.5.
                    lowerGroup().SetIgnoreParentGroups(true);
                    lowerGroup().SetEnabled(false);
                },
                0.5f },
            { "only the first group of a GameObject counts",
                [this] {
                    // The second group stays on the GameObject, which is why this case comes last.
                    // Were it counted, the result would be 0.025.
                    CanvasGroup& second = Keep(ProduceForTest<CanvasGroup>());
                    lower.AddComponentInternal(&second);
                    second.SetAlpha(0.1f);
                },
                0.25f },
        };
        for (const Case& c : cases)
        {
            // The cases share one fixture, so the values that an earlier setup changed are put
            // back before the next one runs.
            upperGroup().SetAlpha(0.5f);
            lowerGroup().SetAlpha(0.5f);
            lowerGroup().SetIgnoreParentGroups(false);
            lowerGroup().SetEnabled(true);
            c.setup();
            EXPECT_FLOAT_EQ(c.expected, AlphaAtElement()) << c.name;
        }
        // The parent alpha counts only when no group cut it off.
        EXPECT_FLOAT_EQ(0.25f * 0.5f, CanvasGroup::GetGroupAlpha(element.FindTransform(), canvas.GetGameObject()->FindTransform(), 0.5f));
    }

    TEST_F(CanvasGroupTest, SetAlphaClampsComparesFirstAndIgnoresNaN)
    {
        struct Case
        {
            float before;
            float set;
            float stored;
            bool notifies;
        };
        const Case cases[] = {
            { 1.0f, -1.0f, 0.0f, true },
            // Compared before clamping: 2 on a group at 1 notifies again.
            { 1.0f, 2.0f, 1.0f, true },
            { 0.5f, 0.5f, 0.5f, false },
            { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, false },
        };
        for (const Case& c : cases)
        {
            upperGroup().SetAlpha(c.before);
            // Discards the mark that setting the starting alpha may have left, so that the check
            // below sees the second call alone.
            Notified();
            upperGroup().SetAlpha(c.set);
            EXPECT_EQ(c.stored, upperGroup().GetAlpha()) << c.set;
            EXPECT_EQ(c.notifies, Notified()) << c.set;
        }
    }

    // Out-of-range and NaN alphas in stored data, through the consistency check.
    TEST_F(CanvasGroupTest, LoadedAlphasAreBroughtIntoRange)
    {
        // Exactly representable as a float and different from the default of 1, so its four bytes
        // can be found in the written data without knowing the layout.
        const float marker = 0.375f;
        for (const auto& [loaded, kept] : { std::pair{ -3.0f, 0.0f }, std::pair{ 7.0f, 1.0f }, std::pair{ std::numeric_limits<float>::quiet_NaN(), 1.0f } })
        {
            CanvasGroup& group = Keep(ProduceForTest<CanvasGroup>());
            group.SetAlpha(marker);
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToBuffer(group, bytes, 0);
            uint8_t* alpha = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&marker), reinterpret_cast<const uint8_t*>(&marker) + 4);
            // Without a match the copy below would write past the end of the buffer, so the test
            // has to stop here.
            ASSERT_NE(bytes.end(), alpha);
            std::memcpy(alpha, &loaded, sizeof(loaded));
            // A fresh group starts at alpha 1, so the value checked comes from the patched bytes
            // and not from the group that was written.
            CanvasGroup& read = Keep(ProduceForTest<CanvasGroup>());
            ReadObjectFromBuffer(read, bytes, 0);
            // Reading brings in the raw value; this call is the step under test, turning -3 into
            // 0, 7 into 1 and NaN into 1.
            read.CheckConsistency();
            EXPECT_EQ(kept, read.GetAlpha()) << loaded;
        }
    }

    TEST_F(CanvasGroupTest, ReparentingAnEnabledGroupNotifiesItsSubtree)
    {
        GameObject& other = Add("Other", { "RectTransform" }, canvas.GetGameObject());
        other.SetActive(true);
        // Adding an unrelated sibling marks nothing, and the call leaves the flags clear for the
        // move below.
        EXPECT_FALSE(Notified());
        // The element stays below the moved group, so it still hears that group's broadcast from
        // the new place.
        lower.FindTransform()->SetParent(other.FindTransform(), kWorldPositionStays);
        EXPECT_TRUE(Notified());
        // A group whose GameObject is inactive sends nothing.
        lower.SetActive(false);
        // Deactivating may itself change the flags, so they are compared with their value after it
        // and not with zero.
        const uint16_t before = renderer().GetDirtyFlags();
        // The group is still enabled, so SetAlpha does call NotifyGroupChanged; the inactive
        // GameObject is what stops the broadcast there.
        lowerGroup().SetAlpha(0.3f);
        EXPECT_EQ(before, renderer().GetDirtyFlags());
    }
}
