// The physics settings: every kind and the stream layout, old data, the
// load-time rules, Reset, the layer test, the filter shader and the setters.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Each call builds its own manager and drops it when body returns, so values left by one reading
// cannot make the next one pass.
void WithFreshManager(const std::function<void(PhysicsManager&)>& body)
{
    ScopedPhysicsManager fresh;
    body(*fresh);
}

template<class T>
T ReadAt(const Bytes& bytes, size_t offset)
{
    // Copied bytewise because a stored offset need not suit the alignment of T. Nothing checks the
    // range: offset plus sizeof(T) must lie within bytes.
    T value;
    memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template<class T>
void Append(Bytes& bytes, T value)
{
    // The old size is the write position and has to be taken before the resize. Values are packed
    // without padding, and T fixes their width, which is why integer literals name int32_t
    // explicitly.
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    memcpy(bytes.data() + at, &value, sizeof(T));
}

// Reads bytes stored with rows (below a "PhysicsManager" root of the
// version) into a fresh manager and hands it to check.
void ReadStored(int16_t version, std::initializer_list<TypeTreeTestNode> rows, const Bytes& bytes, const std::function<void(PhysicsManager&)>& check)
{
    // The root sits at level 0, so callers number their rows from 1. The version given here is the
    // one Transfer compares when it picks between old and new names.
    std::vector<TypeTreeTestNode> all = { { 0, "PhysicsManager", "Base", -1, 0, false, version } };
    all.insert(all.end(), rows.begin(), rows.end());
    TypeTree tree;
    BuildTestTypeTree(tree, all);
    ScopedPhysicsManager read;
    // Stored rows are matched to fields by name, so a test lists just the fields it needs and the
    // others keep the defaults of the fresh manager.
    SafeReadWith(tree, bytes, [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
    check(*read);
}

TEST(PhysicsManagerSettings, EveryKindReadsEveryFieldInTheStoredLayout)
{
    // Every scalar below differs from its default, so a field that is skipped on writing or
    // reading shows up as a mismatch.
    ScopedPhysicsManager source;
    source->m_Gravity = Vector3f(1.0f, -2.0f, 3.0f);
    source->m_DefaultMaterial.SetInstanceID(77);
    source->m_BounceThreshold = 4.0f;
    source->m_SleepThreshold = 0.5f;
    source->SetDefaultContactOffset(0.03f);
    source->m_DefaultSolverIterations = 12;
    source->m_DefaultSolverVelocityIterations = 3;
    source->m_QueriesHitBackfaces = true;
    source->m_QueriesHitTriggers = false;
    source->m_EnableAdaptiveForce = true;
    source->m_EnablePCM = false;
    source->m_LayerCollisionMatrix[4] = 0x12345678u;

    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*source, written, 0);
    const Bytes bytes = ToBytes(written);
    // Three floats, the reference, three floats, two counts, four bytes,
    // then the counted matrix.
    ASSERT_EQ(48u + 4u + 32u * 4u, bytes.size());
    // Offset 4 is the y of gravity, which fills bytes 0 to 11. The reference takes the next 12
    // bytes, which puts the bounce threshold at 24, the sleep threshold at 28 and the contact
    // offset at 32.
    EXPECT_EQ(-2.0f, ReadAt<float>(bytes, 4));
    EXPECT_EQ(4.0f, ReadAt<float>(bytes, 24));
    EXPECT_EQ(0.03f, ReadAt<float>(bytes, 32));
    // The solver iterations are at 36 and the velocity iterations follow at 40.
    EXPECT_EQ(3, ReadAt<int32_t>(bytes, 40));
    // The switches in stored order are backfaces, triggers, adaptive force and PCM. Their values
    // alternate, so two neighbours swapped in the layout would be noticed.
    EXPECT_EQ((std::vector<uint8_t>{ 1, 0, 1, 0 }), std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 48));
    EXPECT_EQ(32, ReadAt<int32_t>(bytes, 48));
    // The words start at 52, after the count, so word 4 is at 52 + 16 = 68.
    EXPECT_EQ(0x12345678u, ReadAt<uint32_t>(bytes, 52 + 4 * 4));

    ExpectEveryKindReads<PhysicsManager>(*source, WithFreshManager, [](PhysicsManager& read) {
        EXPECT_EQ(Vector3f(1.0f, -2.0f, 3.0f), read.m_Gravity);
        EXPECT_EQ(77, read.m_DefaultMaterial.GetInstanceID());
        EXPECT_EQ(4.0f, read.m_BounceThreshold);
        EXPECT_EQ(0.5f, read.m_SleepThreshold);
        EXPECT_EQ(0.03f, read.GetDefaultContactOffset());
        EXPECT_EQ(12, read.m_DefaultSolverIterations);
        EXPECT_EQ(3, read.m_DefaultSolverVelocityIterations);
        EXPECT_TRUE(read.m_QueriesHitBackfaces);
        EXPECT_FALSE(read.m_QueriesHitTriggers);
        EXPECT_TRUE(read.m_EnableAdaptiveForce);
        EXPECT_FALSE(read.m_EnablePCM);
        // An ASSERT, because the lines below index the matrix and must not run on a short one.
        ASSERT_EQ(32u, read.m_LayerCollisionMatrix.size());
        EXPECT_EQ(0x12345678u, read.m_LayerCollisionMatrix[4]);
        // The neighbour of the changed word still has all bits set, which shows that the words
        // were not shifted while reading.
        EXPECT_EQ(0xFFFFFFFFu, read.m_LayerCollisionMatrix[5]);
    });
}

TEST(PhysicsManagerSettings, OldNamesLoad)
{
    // Twelve bytes, in the order of the rows below: 3.5 at 0, 9 at 4 and 4 at 8.
    Bytes bytes;
    Append(bytes, 3.5f);
    Append<int32_t>(bytes, 9);
    Append<int32_t>(bytes, 4);
    // The velocity count is tried under two old names with the same bytes, so both have to lead to
    // the same field.
    for (const char* velocityName : { "m_SolverVelocityIterationCount", "m_SolverVelocityIterations" })
    {
        SCOPED_TRACE(velocityName);
        // The spelling of these row names is what the test is about; m_BounceTreshold must stay as
        // written here.
        ReadStored(3, { { 1, "float", "m_BounceTreshold", 4 }, { 1, "int", "m_SolverIterationCount", 4 }, { 1, "int", velocityName, 4 } }, bytes,
            [](PhysicsManager& read) {
                EXPECT_EQ(3.5f, read.m_BounceThreshold);
                EXPECT_EQ(9, read.m_DefaultSolverIterations);
                EXPECT_EQ(4, read.m_DefaultSolverVelocityIterations);
            });
    }
    // Version 1 keeps the trigger switch under the raycasts' name.
    ReadStored(1, { { 1, "bool", "m_RaycastsHitTriggers", 1 } }, Bytes{ 0 }, [](PhysicsManager& read) { EXPECT_FALSE(read.m_QueriesHitTriggers); });
    // In version 3 the raycasts' name is not looked up, so the stored 0 is ignored and the switch
    // keeps its default of true.
    ReadStored(3, { { 1, "bool", "m_RaycastsHitTriggers", 1 } }, Bytes{ 0 }, [](PhysicsManager& read) { EXPECT_TRUE(read.m_QueriesHitTriggers); });
}

TEST(PhysicsManagerSettings, SolverIterationsAreClampedWhenLoaded)
{
    // Covers both sides of the range 1 to 255: values below it, one above it, the upper edge
    // itself and an ordinary count that must pass unchanged.
    const struct
    {
        int32_t stored;
        int32_t loaded;
    } cases[] = { { 0, 1 }, { -5, 1 }, { 300, 255 }, { 255, 255 }, { 7, 7 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Bytes bytes;
        // Written twice, once for each count, since the two are clamped separately.
        Append(bytes, c.stored);
        Append(bytes, c.stored);
        ReadStored(3, { { 1, "int", "m_DefaultSolverIterations", 4 }, { 1, "int", "m_DefaultSolverVelocityIterations", 4 } }, bytes,
            [&](PhysicsManager& read) {
                EXPECT_EQ(c.loaded, read.m_DefaultSolverIterations);
                EXPECT_EQ(c.loaded, read.m_DefaultSolverVelocityIterations);
            });
    }
}

// The layer test reads word layer1 for every layer: a short stored matrix
// is padded with layers that collide with everything.
TEST(PhysicsManagerSettings, AShortMatrixLoadsPaddedTo32Words)
{
    // The array is stored as its count, 3, followed by that many words.
    Bytes bytes;
    Append<int32_t>(bytes, 3);
    for (uint32_t word : { 0x1u, 0x2u, 0x4u })
        Append(bytes, word);
    // The levels nest the array as vector, Array, then size and data side by side; the row marked
    // true is the array itself.
    ReadStored(3, { { 1, "vector", "m_LayerCollisionMatrix", -1 }, { 2, "Array", "Array", -1, 0, true }, { 3, "int", "size", 4 }, { 3, "unsigned int", "data", 4 } },
        bytes, [](PhysicsManager& read) {
            ASSERT_EQ(32u, read.m_LayerCollisionMatrix.size());
            EXPECT_EQ(0x4u, read.m_LayerCollisionMatrix[2]);
            EXPECT_EQ(0xFFFFFFFFu, read.m_LayerCollisionMatrix[3]);
            // Word 2 is 0x4, with only bit 2 set, so layer 2 collides with itself and ignores
            // layer 1.
            EXPECT_TRUE(read.GetIgnoreLayerCollision(2, 1));
            // Word 31 exists only through the padding, so all its bits are set and no layer is
            // ignored.
            EXPECT_FALSE(read.GetIgnoreLayerCollision(31, 30));
        });
}

TEST(PhysicsManagerSettings, ResetRestoresTheDefaultsAndTheFirstMaterial)
{
    ScopedPhysicsManager manager;
    // Shrinks the matrix to three words. The fill value applies to added words only, so word 0 is
    // zeroed by hand; Reset then has to restore both the size and the contents.
    manager->m_LayerCollisionMatrix.resize_initialized(3, 0);
    manager->m_LayerCollisionMatrix[0] = 0;
    manager->m_Gravity = Vector3f(0, 1, 0);
    manager->m_DefaultSolverIterations = 40;
    // Reset must drop this reference before it applies the material, or the first material would
    // not be sure to get the fallback values.
    manager->m_DefaultMaterial.SetInstanceID(5);
    PhysicsLib::Material* first = GetDefaultPhysicsMaterial();
    // Three values that all differ from 0.6, 0.6 and 0, so each one has to be written by Reset to
    // pass.
    first->setDynamicFriction(0.1f);
    first->setStaticFriction(0.2f);
    first->setRestitution(0.3f);
    manager->Reset();
    EXPECT_EQ(std::vector<uint32_t>(32, 0xFFFFFFFFu), std::vector<uint32_t>(manager->m_LayerCollisionMatrix.begin(), manager->m_LayerCollisionMatrix.end()));
    EXPECT_EQ(Vector3f(0, -9.81f, 0), manager->m_Gravity);
    EXPECT_EQ(6, manager->m_DefaultSolverIterations);
    EXPECT_EQ(0, manager->m_DefaultMaterial.GetInstanceID());
    EXPECT_EQ(0.6f, first->getDynamicFriction());
    EXPECT_EQ(0.6f, first->getStaticFriction());
    EXPECT_EQ(0.0f, first->getRestitution());
}

TEST(PhysicsManagerSettings, TheLayerTestReadsOneWordAndRefusesLayersOutOfRange)
{
    ScopedPhysicsManager manager;
    // Clears bit 5 of word 2, giving 0xFFFFFFDF; word 5 is left alone on purpose.
    manager->m_LayerCollisionMatrix[2] &= ~(1u << 5);
    EXPECT_TRUE(manager->GetIgnoreLayerCollision(2, 5));
    // The reverse order reads word 5, where bit 2 is still set.
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(5, 2));
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(2, 4));
    // The pairs break different bounds: the second layer too high, the first one negative, and the
    // first one exactly at the limit of 32.
    for (const auto& [layer1, layer2] : { std::pair{ 3, 40 }, std::pair{ -1, 2 }, std::pair{ 32, 0 } })
    {
        // A new capture in each round makes every call log its own error.
        LogCapture capture;
        EXPECT_FALSE(manager->GetIgnoreLayerCollision(layer1, layer2));
        capture.ExpectMessage("layer numbers must be between 0 and 31", kLogTypeError);
    }
}

TEST(PhysicsManagerSettings, TheFilterShaderDecidesEachPair)
{
    ScopedPhysicsManager manager;
    // Serves the two cases on ignored layers: the first shape's layer picks the word, so layers 2
    // and 5 are suppressed in that order and pass in the other.
    manager->m_LayerCollisionMatrix[2] &= ~(1u << 5);
    const uint32_t trigger = PhysicsLib::kFilterObjectTrigger | PhysicsLib::kFilterObjectDynamic;
    const uint32_t dynamic = PhysicsLib::kFilterObjectDynamic;
    // Word 0 of the filter data holds the layer below bit 8 and the report flags from bit 8 up. In
    // the case with report words of both, the flags are joined with the base value: 0x401 | 0x408
    // | 0x200 = 0x609. In the last case 0x30000 has no bits within the 16 that are kept, so 0x401
    // remains.
    const struct
    {
        const char* name;
        uint32_t attributes0, attributes1;
        PhysicsLib::FilterData data0, data1;
        // pairFlags is compared only for pairs that pass; the 0 in suppressed cases is a filler.
        uint32_t result, pairFlags;
    } cases[] = {
        { "solid", dynamic, dynamic, { 1, 0, 2, 0 }, { 1, 0, 1, 0 }, PhysicsLib::kFilterDefault, 0x401 },
        { "trigger first", trigger, dynamic, { 0, 0, 2, 0 }, { 0, 0, 2, 0 }, PhysicsLib::kFilterDefault, 0x414 },
        { "trigger second", PhysicsLib::kFilterObjectStatic, trigger, { 0, 0, 1, 0 }, { 0, 0, 2, 0 }, PhysicsLib::kFilterDefault, 0x414 },
        { "disabled first", dynamic, dynamic, { 0, 0, 0x12, 0 }, { 0, 0, 2, 0 }, PhysicsLib::kFilterSuppress, 0 },
        { "disabled second", dynamic, dynamic, { 0, 0, 2, 0 }, { 0, 0, 0x12, 0 }, PhysicsLib::kFilterSuppress, 0 },
        { "ignored layers", dynamic, dynamic, { 2, 0, 2, 0 }, { 5, 0, 2, 0 }, PhysicsLib::kFilterSuppress, 0 },
        { "ignored layers other order", dynamic, dynamic, { 5, 0, 2, 0 }, { 2, 0, 2, 0 }, PhysicsLib::kFilterDefault, 0x401 },
        // Continuous against static (bit 2) meets a static body (bit 0).
        { "continuous against static", dynamic, PhysicsLib::kFilterObjectStatic, { 0, 0, 0x6, 0 }, { 0, 0, 0x1, 0 }, PhysicsLib::kFilterDefault, 0xC01 },
        { "continuous against dynamic", dynamic, dynamic, { 0, 0, 0x2, 0 }, { 0, 0, 0xA, 0 }, PhysicsLib::kFilterDefault, 0xC01 },
        { "continuous against the other kind", dynamic, dynamic, { 0, 0, 0x6, 0 }, { 0, 0, 0x2, 0 }, PhysicsLib::kFilterDefault, 0x401 },
        { "continuous on a trigger pair", trigger, PhysicsLib::kFilterObjectStatic, { 0, 0, 0x6, 0 }, { 0, 0, 0x1, 0 }, PhysicsLib::kFilterDefault, 0xC15 },
        { "report words of both", dynamic, dynamic, { 0x0408u << 8 | 1, 0, 2, 0 }, { 0x0200u << 8, 0, 2, 0 }, PhysicsLib::kFilterDefault, 0x609 },
        { "only 16 bits kept", dynamic, dynamic, { 0x30000u << 8, 0, 2, 0 }, { 0, 0, 2, 0 }, PhysicsLib::kFilterDefault, 0x401 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t pairFlags = 0;
        // No constant block is passed, so the layer matrix comes from the manager registered
        // above.
        EXPECT_EQ(c.result, PhysicsFilterShader(c.attributes0, c.data0, c.attributes1, c.data1, pairFlags, nullptr, 0));
        if (c.result == PhysicsLib::kFilterDefault)
        {
            EXPECT_EQ(c.pairFlags, pairFlags);
        }
    }
}

TEST(PhysicsManagerSettings, ADefaultContactOffsetMustBeAFiniteNumberAboveZero)
{
    ScopedPhysicsManager manager;
    // An accepted value other than the default 0.01 comes first, so the checks can tell an offset
    // left alone from one set back to its default.
    manager->SetDefaultContactOffset(0.02f);
    // Infinity is above zero and is caught only by the finite test; NaN already fails the
    // comparison with zero.
    for (float refused : { 0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE(refused);
        LogCapture capture;
        manager->SetDefaultContactOffset(refused);
        capture.ExpectMessage("The default contact offset must be greater than zero", kLogTypeError);
        EXPECT_EQ(0.02f, manager->GetDefaultContactOffset());
    }
    // Refusals leave nothing behind that would stop a later good value.
    manager->SetDefaultContactOffset(0.5f);
    EXPECT_EQ(0.5f, manager->GetDefaultContactOffset());
}
}

namespace
{
// Loaded values reach the scene when the manager is awoken; the layer
// refuses what is not finite and the scene keeps its value.
TEST(PhysicsManagerSettings, AwakeGivesTheSceneGravityAndThresholdUnlessTheyAreNotFinite)
{
    ScopedPhysicsManager manager;
    // The scene outlives this manager's settings, so what the test pushes into it stays until
    // something replaces it.
    PhysicsLib::Scene& scene = *GetPhysicsScene();
    manager->m_Gravity = Vector3f(0, -3, 0);
    manager->m_BounceThreshold = 1.5f;
    manager->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(Vector3f(0, -3, 0), scene.getGravity());
    EXPECT_EQ(1.5f, scene.getBounceThresholdVelocity());

    manager->m_Gravity = Vector3f(0, std::nanf(""), 0);
    manager->m_BounceThreshold = std::numeric_limits<float>::infinity();
    {
        LogCapture capture;
        // The fields hold the bad values at this point; only the scene refuses them, with one
        // error for each setter.
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        capture.ExpectMessage("[Physics.PhysX] Scene::setGravity: invalid value.", kLogTypeError);
        capture.ExpectMessage("[Physics.PhysX] Scene::setBounceThresholdVelocity: invalid value.", kLogTypeError);
    }
    EXPECT_EQ(Vector3f(0, -3, 0), scene.getGravity());
    EXPECT_EQ(1.5f, scene.getBounceThresholdVelocity());
    // Reset changes only the fields, so the second awake is needed to give the scene the default
    // gravity and threshold again instead of leaving this test's values to the next one.
    manager->Reset();
    manager->AwakeAfterLoad(kDidLoadFromDisk);
}
}

namespace
{
// A scene or a caller may leave an object of another class in the physics
// slot; the accessor answers only for a physics manager.
TEST(PhysicsManagerSettings, TheAccessorAnswersNullForAnotherClassInItsSlot)
{
    {
        // The inner block ends the other object's hold on the slot before the physics manager
        // below takes it.
        ScopedGlobalManager<TagManager> other(kPhysicsManagerSlot, &TypeRecords::TagManager);
        EXPECT_EQ(nullptr, GetPhysicsManagerPtr());
    }
    ScopedPhysicsManager manager;
    // Dereferencing the holder and taking the address gives the plain pointer that the accessor
    // should return.
    EXPECT_EQ(&*manager, GetPhysicsManagerPtr());
}
}
