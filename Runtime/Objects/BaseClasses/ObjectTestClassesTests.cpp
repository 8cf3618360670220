// The object library's test classes and their registration. The file name
// ends in "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectBaseModule.h"
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Geometry/RendererBoundsTestClasses.h"
#include "Runtime/Objects/Transform/RectTransformTestClasses.h"
#include "Runtime/Objects/Transform/TransformTestClasses.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Player/Behaviours/BehaviourTestClasses.h"
#include "Runtime/Player/Instantiation/CloneTestClasses.h"
#include "Runtime/Player/Scenes/SceneTestClasses.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetTestClasses.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"

// GetStaticTypeRecord returns the address of this record, so the address is fixed before
// RegisterTestClasses passes the record on for registration.
TypeRecord TestObject::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord DerivedTestObject::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord OtherTestObject::s_TypeRecord = MakeUnregisteredTypeRecord();

// The mode is not used. The constructor only hands the label to Object; instance ID and type index
// are still unset when it returns, and Object::Produce provides them.
TestObject::TestObject(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

// Runs inside Object::PreDestroy, after the object's map entry is erased and before m_InstanceID
// is set to 0. The field therefore still holds the ID, while a look-up by that ID no longer finds
// the object. The observation is written through a plain pointer and must outlive the object's
// destruction.
void TestObject::CleanupBeforeDestroy()
{
    if (cleanupObservation == nullptr)
        return;
    cleanupObservation->called = true;
    cleanupObservation->instanceIDField = GetInstanceID();
    cleanupObservation->lookedUp = InstanceIDToObject(GetInstanceID());
}

DerivedTestObject::DerivedTestObject(MemoryLabel label, ObjectCreationMode mode)
    : TestObject(label, mode)
{
}

OtherTestObject::OtherTestObject(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    // TestObject goes first because the next line names its record as the base of
    // DerivedTestObject. OtherTestObject hangs directly below Object, which gives the tests a
    // class that must not convert to TestObject.
    RegisterTestClass<TestObject>(TestObject::s_TypeRecord, TypeRecords::Object, "TestObject", 90000);
    RegisterTestClass<DerivedTestObject>(DerivedTestObject::s_TypeRecord, TestObject::s_TypeRecord, "DerivedTestObject", 90001);
    RegisterTestClass<OtherTestObject>(OtherTestObject::s_TypeRecord, TypeRecords::Object, "OtherTestObject", 90002);
    // Each module's test classes.
    RegisterGameObjectTestClasses();
    RegisterComponentAddingTestClasses();
    RegisterTransformTestClasses();
    RegisterRectTransformTestClasses();
    RegisterRendererBoundsTestClasses();
    RegisterSerializedFileTestClasses();
    RegisterObjectLoadingTestClasses();
    RegisterBehaviourTestClasses();
    RegisterSceneTestClasses();
    RegisterUnusedAssetTestClasses();
    RegisterCloneTestClasses();
}
