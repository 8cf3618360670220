/*
 * Checks that a factory or hooks offered for a registered class, or for a record outside the class
 * table, are refused with an error and leave the records unchanged.
 */
#include <gtest/gtest.h>
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Tests/Support/LogSink.h"

namespace
{
    Object* ProduceNothing(MemoryLabel, ObjectCreationMode)
    {
        return nullptr;
    }

    void DoNothing()
    {
    }
}

// Attachments belong before RegisterAllClasses; later ones would be lost
// silently, so they are refused aloud.
TEST(ClassRegistrationTests, AttachmentsAfterRegistrationOrToForeignRecordsAreRefused)
{
    // A placeholder of the test's own, with no row pointing to it. Its class name is what the
    // third message prints.
    TypeRecord foreign = MakeUnregisteredTypeRecord();
    // Camera must be registered before this test runs, as the test doesn't do it. Its values are
    // saved for comparison afterwards.
    const ObjectFactory cameraFactory = TypeRecords::Camera.factory;
    const int32_t cameraSize = TypeRecords::Camera.size;
    {
        LogCapture log;
        SetClassFactory(TypeRecords::Camera, &ProduceNothing, 64);
        SetClassHooks(TypeRecords::Camera, &DoNothing, nullptr, nullptr);
        SetClassFactory(foreign, &ProduceNothing, 64);
        log.ExpectMessage("Cannot set the factory of class Camera: the class is registered already.", kLogTypeError);
        log.ExpectMessage("Cannot set the hooks of class Camera: the class is registered already.", kLogTypeError);
        log.ExpectMessage("Cannot set the factory of class [UNREGISTERED]: it is no engine class.", kLogTypeError);
    }
    EXPECT_EQ(cameraFactory, TypeRecords::Camera.factory);
    EXPECT_EQ(cameraSize, TypeRecords::Camera.size);
    EXPECT_EQ(nullptr, foreign.factory);
}
