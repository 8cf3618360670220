/*
 * Keeps the 2D physics settings within usable ranges and hands them to two consumers: gravity goes
 * to the live Box2D world, the rest of the tuning to a global record in radians. Stored data
 * arrives through Transfer, and AwakeAfterLoad then repairs it before anything is passed on, so
 * that order must hold. A table of floats drives the reset, the clamping and the warning about
 * values the library ignores. Registering the class also ties the 2D world's lifetime to it
 * through a pair of hooks.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
const Vector2f kDefaultGravity2D(0.0f, -9.81f);
// Lower bound for every float in the table, so a stored zero or negative value becomes 0.0001 and
// none of them is ever zero after a repair.
const float kSettingsFloatMin = 0.0001f;
const float kSettingsFloatMax = 1000000.0f;
const uint32_t kAllLayers = 0xFFFFFFFFu;

// One tuning float: where it lives, its reset value and its upper bound.
struct SettingsFloat
{
    float Physics2DSettings::*field;
    float resetValue;
    float maximum;
    const char* name;
    // Whether the library's compiled-in tuning takes the value.
    bool reachesLibrary;
};

// Reset, CheckConsistency and WarnAboutFixedTuning loop over this table, but Transfer and
// ApplyToLibrary name their fields one by one, so a new float has to be added there as well. The
// row order is the order of names in the warning.
const SettingsFloat kSettingsFloats[] = {
    { &Physics2DSettings::m_VelocityThreshold, 1.0f, kSettingsFloatMax, "m_VelocityThreshold", true },
    { &Physics2DSettings::m_MaxLinearCorrection, 0.2f, kSettingsFloatMax, "m_MaxLinearCorrection", false },
    { &Physics2DSettings::m_MaxAngularCorrection, 8.0f, kSettingsFloatMax, "m_MaxAngularCorrection", false },
    { &Physics2DSettings::m_MaxTranslationSpeed, 100.0f, kSettingsFloatMax, "m_MaxTranslationSpeed", false },
    { &Physics2DSettings::m_MaxRotationSpeed, 360.0f, kSettingsFloatMax, "m_MaxRotationSpeed", false },
    { &Physics2DSettings::m_BaumgarteScale, 0.2f, kSettingsFloatMax, "m_BaumgarteScale", false },
    { &Physics2DSettings::m_BaumgarteTimeOfImpactScale, 0.75f, kSettingsFloatMax, "m_BaumgarteTimeOfImpactScale", false },
    { &Physics2DSettings::m_TimeToSleep, 0.5f, kSettingsFloatMax, "m_TimeToSleep", false },
    { &Physics2DSettings::m_LinearSleepTolerance, 0.01f, kSettingsFloatMax, "m_LinearSleepTolerance", false },
    { &Physics2DSettings::m_AngularSleepTolerance, 2.0f, kSettingsFloatMax, "m_AngularSleepTolerance", false },
    { &Physics2DSettings::m_DefaultContactOffset, 0.01f, 1.0f, "m_DefaultContactOffset", true },
};

// Every dynamic body gravity acts on, awake.
void WakeBodiesUnderGravity2D(b2World& world)
{
    // Bodies that are already awake are skipped because SetAwake(true) would also restart their
    // sleep timer.
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f && !body->IsAwake())
            body->SetAwake(true);
}
}

// Zero iterations and zero floats lie outside the ranges CheckConsistency keeps, so Reset or
// AwakeAfterLoad has to run before the values are used.
Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_VelocityIterations(0)
    , m_PositionIterations(0)
    , m_VelocityThreshold(0.0f)
    , m_MaxLinearCorrection(0.0f)
    , m_MaxAngularCorrection(0.0f)
    , m_MaxTranslationSpeed(0.0f)
    , m_MaxRotationSpeed(0.0f)
    , m_DefaultContactOffset(0.0f)
    , m_BaumgarteScale(0.0f)
    , m_BaumgarteTimeOfImpactScale(0.0f)
    , m_TimeToSleep(0.0f)
    , m_LinearSleepTolerance(0.0f)
    , m_AngularSleepTolerance(0.0f)
    , m_QueriesHitTriggers(false)
    , m_QueriesStartInColliders(false)
    , m_ChangeStopsCallbacks(false)
    , m_CallbacksOnDisable(false)
    , m_LayerCollisionMatrix(label)
{
}

const TypeRecord* Physics2DSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Physics2DSettings::GetStaticTypeRecord()
{
    return &TypeRecords::Physics2DSettings;
}

void Physics2DSettings::Reset()
{
    GlobalGameManager::Reset();
    m_Gravity = kDefaultGravity2D;
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    for (const SettingsFloat& entry : kSettingsFloats)
        this->*entry.field = entry.resetValue;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    m_CallbacksOnDisable = true;
    // The resize fills just the rows it adds; without the clear, rows edited earlier would survive
    // the reset.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kPhysics2DLayerCount, kAllLayers);
    // The tuning record follows at once, but the world keeps its current gravity until
    // AwakeAfterLoad runs.
    ApplyToLibrary();
}

void Physics2DSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Each component is repaired alone, so (NaN, 3) becomes (0, 3) and keeps its valid half.
    if (!std::isfinite(m_Gravity.x))
        m_Gravity.x = kDefaultGravity2D.x;
    if (!std::isfinite(m_Gravity.y))
        m_Gravity.y = kDefaultGravity2D.y;
    m_VelocityIterations = m_VelocityIterations < 1 ? 1 : m_VelocityIterations;
    m_PositionIterations = m_PositionIterations < 1 ? 1 : m_PositionIterations;
    // For the contact offset, 5 becomes 1, 0 becomes 0.0001 and NaN becomes the reset value 0.01.
    // An infinity also takes the reset value, not the bound.
    for (const SettingsFloat& entry : kSettingsFloats)
        this->*entry.field = ClampFinite2D(this->*entry.field, kSettingsFloatMin, entry.maximum, entry.resetValue);
    // The contact filter reads one row for each of the 32 layers.
    m_LayerCollisionMatrix.resize_initialized(kPhysics2DLayerCount, kAllLayers);
}

void Physics2DSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // The global managers load without a consistency pass; the world must
    // never see what the repair removes.
    CheckConsistency();
    // With no world, gravity and waking are skipped, but the repaired tuning is still applied
    // below.
    if (b2World* world = GetPhysics2DWorld())
    {
        // SetGravity leaves sleeping bodies asleep, so without the wake that follows they would
        // hang in place under the new gravity. With zero gravity there is nothing to react to and
        // sleepers are left alone.
        world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
        if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
            WakeBodiesUnderGravity2D(*world);
    }
    ApplyToLibrary();
    WarnAboutFixedTuning();
}

void Physics2DSettings::ApplyToLibrary() const
{
    Physics2DTuning& tuning = GetPhysics2DTuning();
    tuning.contactOffset = m_DefaultContactOffset;
    tuning.velocityThreshold = m_VelocityThreshold;
    tuning.maxLinearCorrection = m_MaxLinearCorrection;
    tuning.maxAngularCorrection = m_MaxAngularCorrection * kPhysics2DDegreesToRadians;
    tuning.maxTranslation = m_MaxTranslationSpeed;
    // The bound of 1000000 keeps this square at 1e12, well inside the range of a float.
    tuning.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    tuning.maxRotation = m_MaxRotationSpeed * kPhysics2DDegreesToRadians;
    // Squares the converted value, not the field in degrees: 360 gives about 6.283 and then about
    // 39.48.
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.baumgarteScale = m_BaumgarteScale;
    tuning.baumgarteTimeOfImpactScale = m_BaumgarteTimeOfImpactScale;
    tuning.timeToSleep = m_TimeToSleep;
    tuning.linearSleepTolerance = m_LinearSleepTolerance;
    tuning.angularSleepTolerance = m_AngularSleepTolerance * kPhysics2DDegreesToRadians;
}

void Physics2DSettings::WarnAboutFixedTuning() const
{
    core::string names;
    for (const SettingsFloat& entry : kSettingsFloats)
    {
        // Exact comparison works because Reset copies these same constants into the fields, so an
        // untouched value matches bit for bit.
        if (entry.reachesLibrary || this->*entry.field == entry.resetValue)
            continue;
        if (!names.empty())
            names += ", ";
        names += entry.name;
    }
    if (!names.empty())
        WarningString(FormatString("Physics2DSettings: the 2D physics library keeps its built-in tuning; these settings have no effect: %s.", names.c_str()).c_str(), GetInstanceID());
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    // The calls below define the stored layout: their order and names must stay in step with
    // existing data, whatever order the class declares its fields in.
    transfer.SetVersion(3);
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaVectorValue);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
    transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_QueriesStartInColliders, "m_QueriesStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Transfer(m_CallbacksOnDisable, "m_CallbacksOnDisable");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaInternalField);
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    // The cast is unchecked, so this slot must hold a Physics2DSettings or nothing.
    return static_cast<Physics2DSettings*>(GetGlobalManager(kPhysics2DSettingsSlot));
}

Physics2DSettings& GetPhysics2DSettings()
{
    // Needs the manager to be in its slot already; code that may run earlier has to use the
    // pointer form and test it.
    return *GetPhysics2DSettingsPtr();
}

namespace
{
void Physics2DSettingsPostRegistration()
{
    // The world exists before the unload callback can fire; the cleanup goes in reverse, so the
    // callback is gone before the world is destroyed.
    InitializePhysics2DWorld();
    GetGlobalCallbacks().didUnloadScenes.Register(&Physics2DWorldState::RecreateWorldIfEmpty);
}

void Physics2DSettingsCleanup()
{
    GetGlobalCallbacks().didUnloadScenes.Unregister(&Physics2DWorldState::RecreateWorldIfEmpty);
    CleanupPhysics2DWorld();
}
}

void RegisterPhysics2DSettingsClass()
{
    SetClassFactory(TypeRecords::Physics2DSettings, &ObjectFactoryOf<Physics2DSettings>, sizeof(Physics2DSettings));
    SetClassHooks(TypeRecords::Physics2DSettings, nullptr, &Physics2DSettingsPostRegistration, &Physics2DSettingsCleanup);
}
