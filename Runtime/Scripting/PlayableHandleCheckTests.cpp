// The playable-handle argument check and the handle's validity call.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/ProfilerBindings.h"
#include "Runtime/Scripting/PlayableHandleCheck.h"

namespace
{
    // Must match the name under which RegisterPlayableHandleBindings registers the call, or the
    // lookup finds nothing.
    constexpr const char* kIsValid = "TarvoEngine.Experimental.Director.PlayableHandle::INTERNAL_CALL_IsValidInternal(TarvoEngine.Experimental.Director.PlayableHandle&)";

    // One row of the table: how to build the handle, and what both the check and the validity call
    // should answer.
    struct HandleCase
    {
        const char* what;
        bool hasNode;
        // Has an effect only when hasNode is set; otherwise the handle does not point to the node.
        int32_t nodeVersion;
        int32_t handleVersion;
        bool nullAllowed;
        // "<none>" when the check passes.
        std::string raised;
        // Separate from passing the check: the "null allowed" row passes, yet its handle is not
        // valid.
        bool valid;
    };

    TEST(PlayableHandleCheck, NeverCreatedNullAndDeletedHandlesRaiseTheirExceptions)
    {
        RegisterPlayableHandleBindings();
        const std::string neverCreated =
            "System.ArgumentException: The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method";
        // The live row has version 3 on both sides. In the reused row the node has moved on to 4
        // while the handle still says 3, which counts as deleted.
        const HandleCase cases[] = {
            { "version 0 wins over null allowed", false, 1, 0, true, neverCreated, false },
            { "version 0 with a node", true, 1, 0, true, neverCreated, false },
            { "null allowed", false, 1, 1, true, "<none>", false },
            { "null refused", false, 1, 1, false,
                "System.ArgumentNullException: Value cannot be null.\nParameter name: The playable passed as an argument is null. Call IsValid() on "
                "playables to verify that they are valid before you use them.",
                false },
            { "live", true, 3, 3, false, "<none>", true },
            { "node reused", true, 4, 3, true, "System.InvalidOperationException: The playable passed as an argument is invalid. It may have been deleted.",
                false },
        };
        for (const HandleCase& c : cases)
        {
            // A fresh node for each row, alive until both calls on the handle are done.
            PlayableHandleNode node;
            node.version = c.nodeVersion;
            PlayableHandle handle;
            handle.m_Handle = c.hasNode ? &node : nullptr;
            handle.m_Version = c.handleVersion;
            // Stays false when the check raises, because the assignment in the lambda is then not
            // reached.
            bool passed = false;
            EXPECT_EQ(c.raised, RaisedBy([&] { passed = CheckPlayableHandle(handle, c.nullAllowed); })) << c.what;
            EXPECT_EQ(c.raised == "<none>", passed) << c.what;
            EXPECT_EQ(c.valid, CallInternal<bool(PlayableHandle*)>(kIsValid, &handle)) << c.what;
        }
    }
}
