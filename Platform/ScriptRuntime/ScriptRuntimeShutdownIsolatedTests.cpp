// Shutdown ends the runtime for the process: its own executable.
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

namespace
{
    using namespace ScriptRuntime;

    // Counts finalizer runs, and Shutdown must leave it at 0.
    int s_Finalized = 0;
    int s_Destroyed = 0;

    class FinalizedAtExit : public ScriptObject
    {
        TARVO_CLASS(FinalizedAtExit, ScriptObject)
    public:
        void Finalize() override { ++s_Finalized; }
    };

    class DestroyedAtExit : public ScriptObject
    {
        TARVO_CLASS(DestroyedAtExit, ScriptObject)
        TARVO_DESTRUCTIBLE
    public:
        ~DestroyedAtExit() { ++s_Destroyed; }
    };

    // Registers itself as a root before any test runs and outlives Shutdown, so its reference has
    // to be cleared rather than left dangling.
    StaticRef<ScriptObject> s_Static;

    TEST(ScriptRuntimeShutdown, RunsDestructorsButNoFinalizersAndReturnsEveryPage)
    {
        SetConfigFolder("/config");
        SetDataFolder("/data");
        const char* arguments[] = { "player", "-batch" };
        SetCommandLine(2, arguments);
        Initialize("Game Domain");
        EXPECT_TRUE(IsInitialized());
        EXPECT_EQ(core::string("Game Domain"), GetDomain()->name);
        EXPECT_EQ(GetDomain(), GetDomain()) << "one domain";
        EXPECT_EQ(core::string("/config"), GetConfigFolder());
        EXPECT_EQ(core::string("/data"), GetDataFolder());
        ASSERT_EQ(2, GetCommandLineArgumentCount());
        EXPECT_STREQ("-batch", GetCommandLineArgument(1));
        EXPECT_EQ(nullptr, GetCommandLineArgument(2));
        EXPECT_NE(nullptr, GetCurrentThread());

        // Sets up three ways for an object to reach shutdown: held by a static, held by a strong
        // handle and held by nothing. Neither of the two finalizable objects may have its
        // finalizer run.
        s_Static = New<FinalizedAtExit>();
        const ScriptHandle strong = NewStrongHandle(New<DestroyedAtExit>().GetObject());
        New<FinalizedAtExit>();
        const int destroyedBefore = s_Destroyed; // describing the class ran phase 1 in scratch
        EXPECT_GT(ScriptHeap::GetPageCount(), 0u);

        Shutdown();
        EXPECT_EQ(0, s_Finalized);
        // Measured against the earlier count, because only the one object behind the strong handle
        // should be added.
        EXPECT_EQ(destroyedBefore + 1, s_Destroyed);
        EXPECT_EQ(0u, ScriptHeap::GetPageCount());
        EXPECT_EQ(0u, GetBytesInUse());
        // Ids and statics that outlive the runtime read as null, not as pointers into returned
        // pages.
        EXPECT_EQ(nullptr, GetHandleTarget(strong));
        EXPECT_TRUE(s_Static.Get().IsNull());
        EXPECT_FALSE(IsInitialized());
        EXPECT_EQ(nullptr, GetCurrentThread());
    }
}
