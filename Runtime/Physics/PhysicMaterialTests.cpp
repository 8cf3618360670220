// PhysicMaterial: every kind, the old field name, the values the library
// gets, the settings' default material, a full material table and the
// release and re-creation around a scene change.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A produced, reset material destroyed with the scope.
class ScopedMaterial
{
public:
    // Only the fields are set up here. A produced material has no library material until
    // AwakeAfterLoad runs, so a test that skips that call works on the asset's values alone.
    ScopedMaterial() : m_Material(static_cast<PhysicMaterial*>(Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Material->Reset();
    }
    ~ScopedMaterial() { DestroySingleObject(m_Material); }
    // A copy would destroy the same material a second time at the end of its scope.
    ScopedMaterial(const ScopedMaterial&) = delete;
    ScopedMaterial& operator=(const ScopedMaterial&) = delete;
    PhysicMaterial* operator->() const { return m_Material; }
    PhysicMaterial& operator*() const { return *m_Material; }

private:
    PhysicMaterial* m_Material;
};

// Gives body a newly produced and reset material on each call, so a value left by an earlier read
// can't satisfy a later check. The material is destroyed when body returns, so body must not keep
// the reference.
void WithFreshMaterial(const std::function<void(PhysicMaterial&)>& body)
{
    ScopedMaterial fresh;
    body(*fresh);
}

TEST(PhysicMaterial, EveryKindReadsEveryField)
{
    ScopedMaterial source;
    source->SetName("Ice");
    // The three floats differ from Reset's 0.6, 0.6 and 0, so a field that is never read shows up
    // as its default. The bounciness of 1.5 lies outside 0..1 on purpose: it must come back
    // unclamped. The combine modes differ from each other, so reading them in swapped order fails
    // too.
    source->dynamicFriction = 0.05f;
    source->staticFriction = 0.1f;
    source->bounciness = 1.5f;
    source->frictionCombine = 1;
    source->bounceCombine = 3;
    ExpectEveryKindReads<PhysicMaterial>(*source, WithFreshMaterial, [](PhysicMaterial& read) {
        EXPECT_STREQ("Ice", read.GetName());
        EXPECT_EQ(0.05f, read.dynamicFriction);
        EXPECT_EQ(0.1f, read.staticFriction);
        EXPECT_EQ(1.5f, read.bounciness);
        EXPECT_EQ(1, read.frictionCombine);
        EXPECT_EQ(3, read.bounceCombine);
    });
}

TEST(PhysicMaterial, DataWrittenAsBouncynessLoadsIntoBounciness)
{
    TypeTree tree;
    // The tree describes a root with a single four-byte float under the old name, so the data
    // holds nothing but that value. Reset left bounciness at 0, which means 0.75 can only come
    // from the renamed field.
    BuildTestTypeTree(tree, { { 0, "PhysicMaterial", "Base", -1 }, { 1, "float", "bouncyness", 4 } });
    ScopedMaterial read;
    const float stored = 0.75f;
    Bytes bytes(4);
    memcpy(bytes.data(), &stored, 4);
    SafeReadWith(tree, bytes, [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
    EXPECT_EQ(0.75f, read->bounciness);
}

TEST(PhysicMaterial, TheLibraryGetsTheValuesWithBouncinessClamped)
{
    const struct
    {
        float bounciness;
        float given;
    } cases[] = { { 1.5f, 1.0f }, { -0.2f, 0.0f }, { 0.4f, 0.4f } };
    // One value above the range, one below and one inside it: 1.5 becomes 1, -0.2 becomes 0 and
    // 0.4 passes through unchanged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bounciness);
        ScopedMaterial material;
        material->bounciness = c.bounciness;
        material->dynamicFriction = 0.3f;
        material->staticFriction = 0.7f;
        material->frictionCombine = 2;
        material->bounceCombine = 1;
        material->AwakeAfterLoad(kDidLoadFromDisk);
        const PhysicsLib::Material* library = material->GetLibraryMaterial();
        ASSERT_NE(nullptr, library);
        // The clamp acts only on what the library is given; the asset keeps its own number, even
        // 1.5 or -0.2.
        EXPECT_EQ(c.bounciness, material->bounciness);
        EXPECT_EQ(c.given, library->getRestitution());
        EXPECT_EQ(0.3f, library->getDynamicFriction());
        EXPECT_EQ(0.7f, library->getStaticFriction());
        EXPECT_EQ(2, library->getFrictionCombineMode());
        EXPECT_EQ(1, library->getRestitutionCombineMode());
    }
}

// Colliders without a material use the library's first material: the
// settings' default material sets it again whenever it is awoken.
TEST(PhysicMaterial, ReloadingTheDefaultMaterialChangesTheLibrarysFirstMaterial)
{
    ScopedPhysicsManager manager;
    ScopedMaterial material;
    ScopedMaterial other;
    manager->m_DefaultMaterial = PPtr<PhysicMaterial>(&*material);
    // Assigning the field only names the default material. This call is what carries its values to
    // the library's first material.
    manager->ApplyDefaultMaterial();
    PhysicsLib::Material* first = GetDefaultPhysicsMaterial();
    EXPECT_EQ(0.6f, first->getDynamicFriction());

    material->dynamicFriction = 0.2f;
    // No call on the manager is needed here: the material finds that it is the settings' default
    // and copies 0.2 onto the first material as well as onto its own.
    material->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(0.2f, first->getDynamicFriction());
    other->dynamicFriction = 0.9f;
    // This one is not the default, so its 0.9 reaches only its own library material and the first
    // one stays at 0.2.
    other->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(0.2f, first->getDynamicFriction());
    // The asset still holds 0.2, so the 0.6 that returns no longer comes from it.
    manager->Reset();
    EXPECT_EQ(0.6f, first->getDynamicFriction());
}

TEST(PhysicMaterial, AFullMaterialTableIsReportedAndLeavesTheAssetWithoutOne)
{
    PhysicsLib::Physics* physics = GetPhysicsSDK();
    std::vector<PhysicsLib::Material*> fillers;
    // The library's own count drives the loop, so only the free places are filled, however many
    // materials were alive before.
    while (physics->getNbMaterials() < 65535)
        fillers.push_back(physics->createMaterial(0.5f, 0.5f, 0.0f));
    ScopedMaterial material;
    {
        LogCapture capture;
        material->AwakeAfterLoad(kDidLoadFromDisk);
        // One refusal gives two errors: the library's report, with the prefix ErrorStream adds,
        // and the asset's own message.
        capture.ExpectMessage("[Physics.PhysX] Physics::createMaterial: 65535 materials are alive already.", kLogTypeError);
        capture.ExpectMessage("Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.", kLogTypeError);
    }
    EXPECT_EQ(nullptr, material->GetLibraryMaterial());
    // With no target and no library material there is nothing to write to, and the call must
    // simply return.
    material->ApplyTo(nullptr);
    // Releasing the fillers makes room for the second awakening, which must then succeed, and
    // keeps later tests from meeting a full table.
    for (PhysicsLib::Material* filler : fillers)
        filler->release();
    material->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_NE(nullptr, material->GetLibraryMaterial());
}

TEST(PhysicMaterial, ReleasedLibraryMaterialsComeBackWhenAwoken)
{
    ScopedMaterial first;
    ScopedMaterial second;
    first->AwakeAfterLoad(kDidLoadFromDisk);
    second->AwakeAfterLoad(kDidLoadFromDisk);
    // Taken after both materials are awake, so it includes their two library materials. The exact
    // checks below need these to be the only loaded materials that own one; another left behind by
    // a different test would also be released and break the difference of 2.
    const uint32_t alive = GetPhysicsSDK()->getNbMaterials();
    ReleaseAllPhysicMaterials();
    EXPECT_EQ(nullptr, first->GetLibraryMaterial());
    EXPECT_EQ(nullptr, second->GetLibraryMaterial());
    EXPECT_EQ(alive - 2, GetPhysicsSDK()->getNbMaterials());
    AwakeAllPhysicMaterials();
    EXPECT_NE(nullptr, first->GetLibraryMaterial());
    EXPECT_NE(nullptr, second->GetLibraryMaterial());
    EXPECT_EQ(alive, GetPhysicsSDK()->getNbMaterials());
}
}
