/*
 * Registers a class whose field has two former names, brings up a manager and then looks in the
 * engine's rename table for both. The class has to be registered before the manager is produced,
 * because the names are collected as it awakes.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"

namespace
{
    class Turret : public ScriptObject
    {
        TARVO_CLASS_NAMED(Turret, ScriptObject, "Turret", "Tests", "RenameTests.dll")
    public:
        int32_t muzzle = 0;
        int32_t fireRate = 0;
    };

    TEST(ScriptFieldRenames, FormerNamesAreFoundUnderTheClassNameOnceTheManagerAwakes)
    {
        // Initialized once per process, so a repeated run of the test does not register Turret
        // twice.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("RenameTests.dll");
            r.Class<Turret>("Tests", "Turret").Serializable()
                .Field("muzzle", &Turret::muzzle, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "gun" }, FormerlySerializedAs{ "barrel" })
                .Field("fireRate", &Turret::fireRate, kFieldPublic);
            return r.GetErrorCount();
        }();
        ASSERT_EQ(0, s_Errors);
        const RunningMonoManagerRestorer running;
        MonoManager* manager = ProduceMonoManager({ "TarvoEngine.dll" });
        ASSERT_NE(nullptr, manager);
        // The lookup uses the bare class name "Turret" and the current field name, although the
        // class was registered in the namespace "Tests".
        const FieldRenameSet* renames = FindFieldRenames(GetFieldRenameTable(), "Turret", "muzzle");
        ASSERT_NE(nullptr, renames);
        EXPECT_EQ(2u, renames->size());
        EXPECT_EQ(1u, renames->count("gun"));
        EXPECT_EQ(1u, renames->count("barrel"));
        // A field without former names gets no entry at all, not an empty set.
        EXPECT_EQ(nullptr, FindFieldRenames(GetFieldRenameTable(), "Turret", "fireRate"));
        DestroySingleObject(manager);
    }
}
