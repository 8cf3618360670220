// The first runtime instance IDs of a process. Its own executable: no other
// test may have made an object before.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
    // No engine class can be produced yet, so the object is made directly.
    class PlainObject : public Object
    {
    public:
        PlainObject(MemoryLabel label, ObjectCreationMode) : Object(label) {}
    };

    TEST(InstanceIDIsolated, FirstRuntimeObjectsGetMinus12ThenMinus14)
    {
        Object* first = Object::AllocateAndAssignInstanceID(ObjectFactoryOf<PlainObject>(kMemBaseObject, kCreateObjectDefault));
        Object* second = Object::AllocateAndAssignInstanceID(ObjectFactoryOf<PlainObject>(kMemBaseObject, kCreateObjectDefault));
        EXPECT_EQ(-12, first->GetInstanceID());
        EXPECT_EQ(-14, second->GetInstanceID());
        // Scene handles come from the same counter.
        EXPECT_EQ(-16, AllocateNextLowestInstanceID());
        DestroySingleObject(first);
        DestroySingleObject(second);
    }
}
