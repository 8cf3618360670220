/*
 * Checks the lazily built tables of script classes and methods for physics, 2D physics and audio
 * against the real class records. The first test touches the tables, compares their entries with
 * the classes' own StaticClass results, then drives the shared caches through a domain
 * initialisation and a release. Captured log messages serve as the trace of lookups: a build that
 * fails to find an entry logs, while a table that is kept stays silent. The second test checks the
 * mapping from collision script classes back to native type records.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The lookup messages of the three tables, in order.
    std::vector<std::string> LookupMessages(const LogCapture& capture)
    {
        // Only messages that begin with the lookup text are kept, since find must return 0; a
        // message with the text further in is ignored.
        std::vector<std::string> messages;
        for (const CapturedLogMessage& message : capture.GetMessages())
            if (message.message.find("Unable to find") == 0)
                messages.push_back(message.message);
        return messages;
    }

    // What the engine image lacks today: nothing required; WebCamDevice is
    // optional and silent.
    const std::vector<std::string> kMissing = {};

    // The returned references are dropped: calling the getters is enough to build whatever is not
    // built yet.
    void TouchAllTables()
    {
        GetPhysicsScriptClasses();
        GetPhysics2DScriptClasses();
        GetAudioScriptClasses();
    }

    // Built once on first use, rebuilt when the domain initialises again,
    // freed when it goes away (and built again by the next use).
    TEST(ModuleScriptClassCaches, BuiltOnceRebuiltWithTheDomainAndFreedWithIt)
    {
        std::vector<std::string> firstUse;
        {
            LogCapture capture(LogCapture::kAllowErrors);
            TouchAllTables();
            firstUse = LookupMessages(capture);
        }
        // Both references, this one and physics2D, are read only before the caches are rebuilt and
        // released further down.
        const PhysicsScriptClasses& physics = GetPhysicsScriptClasses();
        // The same address on a second call shows that the getter hands out one shared table.
        EXPECT_EQ(&physics, &GetPhysicsScriptClasses());
        EXPECT_EQ(TarvoEngine::Collision::StaticClass(), physics.collision);
        EXPECT_EQ(TarvoEngine::ContactPoint::StaticClass(), physics.contactPoint);
        EXPECT_EQ(TarvoEngine::ControllerColliderHit::StaticClass(), physics.controllerColliderHit);
        EXPECT_EQ(TarvoEngine::RaycastHit::StaticClass(), physics.raycastHit);
        EXPECT_NE(nullptr, physics.raycast);
        EXPECT_NE(nullptr, physics.raycastAll);
        const Physics2DScriptClasses& physics2D = GetPhysics2DScriptClasses();
        EXPECT_EQ(TarvoEngine::Collision2D::StaticClass(), physics2D.collision2D);
        EXPECT_EQ(TarvoEngine::ContactPoint2D::StaticClass(), physics2D.contactPoint2D);
        EXPECT_EQ(TarvoEngine::RaycastHit2D::StaticClass(), physics2D.raycastHit2D);
        EXPECT_NE(nullptr, physics2D.raycast);
        EXPECT_NE(nullptr, physics2D.getRayIntersectionAll);
        // The optional class is expected to be null, and the callbacks of the same table must
        // still be found.
        EXPECT_EQ(nullptr, GetAudioScriptClasses().webCamDevice);
        EXPECT_NE(nullptr, GetAudioScriptClasses().invokePCMReaderCallback);
        EXPECT_NE(nullptr, GetAudioScriptClasses().invokePCMSetPositionCallback);
        EXPECT_NE(nullptr, GetAudioScriptClasses().invokeOnAudioConfigurationChanged);

        {
            LogCapture capture(LogCapture::kAllowErrors);
            TouchAllTables();
            EXPECT_TRUE(LookupMessages(capture).empty()) << "kept, not looked up again";
            // Initialising with a fresh corlib table stands in for a domain that starts again.
            CorlibScriptClasses corlib;
            InitScriptClassCaches(corlib);
            for (const std::string& missing : kMissing)
                EXPECT_TRUE(capture.ExpectMessage(missing, kLogTypeError)) << "rebuilt: " << missing;
        }
        {
            LogCapture capture(LogCapture::kAllowErrors);
            ReleaseScriptClassCaches();
            // Releasing must not look anything up; the next getter call does the building.
            EXPECT_TRUE(LookupMessages(capture).empty());
            TouchAllTables();
            for (const std::string& missing : kMissing)
                EXPECT_TRUE(capture.ExpectMessage(missing, kLogTypeError)) << "built again after the release: " << missing;
            CorlibScriptClasses corlib;
            InitScriptClassCaches(corlib);
        }
        // The first use may have come earlier in the process; when it was
        // here, it asked for exactly the missing entries.
        if (!firstUse.empty())
        {
            // With kMissing empty, a single lookup message caught during the first use fails the
            // test.
            EXPECT_EQ(kMissing, firstUse);
        }
    }
}

namespace
{
    // The collision messages' parameter types find their script classes.
    TEST(ModuleScriptClassCaches, TheCollisionClassStandsForTheCollisionRecord)
    {
        // Comparing addresses is enough here, as each type is represented by one record object.
        EXPECT_EQ(&TypeRecords::Collision, Scripting::FindNativeTypeForClass(TarvoEngine::Collision::StaticClass()));
        EXPECT_EQ(&TypeRecords::Collision2D, Scripting::FindNativeTypeForClass(TarvoEngine::Collision2D::StaticClass()));
    }
}
