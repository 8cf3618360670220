/*
 * Fills and searches the table that leads from a field's current name to the names it was stored
 * under. RegisterSafeReaderTables must come before lookups in the engine-wide table: it registers
 * the table's pointer, then feeds the static rows through RegisterFieldRename. Adding and finding
 * also work on a table the caller supplies, without touching the engine-wide one.
 */
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"

// constinit makes the compiler reject run-time initialisation, so the pointer does not depend on
// the order of static constructors.
static constinit LazyStaticPointer<FieldRenameTable> s_FieldRenames(kMemSerialization);

FieldRenameTable& GetFieldRenameTable()
{
    return *s_FieldRenames;
}

void RegisterFieldRename(const char* typeName, const char* formerName, const char* currentName, FieldRenameTable* table)
{
    FieldRenameTable& destination = table != nullptr ? *table : GetFieldRenameTable();
    // The first name for a key creates its set, later ones join it, and a duplicate changes
    // nothing. For example, m_DefaultSolverVelocityIterations of PhysicsManager ends up with two
    // former names, m_SolverVelocityIterationCount and m_SolverVelocityIterations.
    destination[FieldRenameKey(typeName, currentName)].insert(formerName);
}

const FieldRenameSet* FindFieldRenames(const FieldRenameTable& table, const char* typeName, const char* currentName)
{
    if (table.empty())
        return nullptr;
    // find, unlike operator[], adds no empty set for an unknown key. The pointer returned refers
    // into the table and stays valid when other renames are added.
    FieldRenameTable::const_iterator found = table.find(FieldRenameKey(typeName, currentName));
    return found != table.end() ? &found->second : nullptr;
}

namespace
{
    // Columns run type, former, current, whereas the key is type and current. All three are plain
    // texts, so swapped columns still compile, but the rename is then not found under its current
    // name.
    struct FieldRenameRow
    {
        const char* typeName;
        const char* formerName;
        const char* currentName;
    };

    // Former names must match the stored data letter for letter, odd spellings and spaces
    // included. A rename holds for one type name only, which is why m_LodMesh appears under both
    // MeshFilter and SkinnedMeshRenderer.
    const FieldRenameRow kEngineFieldRenames[] = {
        { "Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics" },
        { "Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible" },
        { "AnimationClip", "m_UseCompression", "m_Compressed" },
        { "AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings" },
        { "AvatarConstant", "m_Skeleton", "m_AvatarSkeleton" },
        { "AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose" },
        { "Camera", "is ortho graphic", "orthographic" },
        { "CharacterInfo", "width", "advance" },
        { "ControllerConstant", "m_HumanLayerCount", "m_LayerCount" },
        { "ControllerConstant", "m_HumanLayerArray", "m_LayerArray" },
        { "GUISkin", "customStyles", "m_CustomStyles" },
        { "Light", "m_IndirectIntensity", "m_BounceIntensity" },
        { "Light", "m_Color", "m_ColorFilter" },
        { "LineRenderer", "m_WorldSpace", "m_UseWorldSpace" },
        { "MeshFilter", "m_LodMesh", "m_Mesh" },
        { "MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier" },
        { "ParticleSystem", "speed", "simulationSpeed" },
        { "PhysicMaterial", "bouncyness", "bounciness" },
        { "PhysicsManager", "m_BounceTreshold", "m_BounceThreshold" },
        { "PhysicsManager", "m_SolverIterationCount", "m_DefaultSolverIterations" },
        { "PhysicsManager", "m_SolverVelocityIterationCount", "m_DefaultSolverVelocityIterations" },
        { "PhysicsManager", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations" },
        { "Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks" },
        { "Physics2DSettings", "m_RaycastsHitTriggers", "m_QueriesHitTriggers" },
        { "Physics2DSettings", "m_RaycastsStartInColliders", "m_QueriesStartInColliders" },
        { "Physics2DSettings", "m_MinPenetrationForPenalty", "m_DefaultContactOffset" },
        { "PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb" },
        { "PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb" },
        { "PlayerSettings", "iPhoneBundleVersion", "bundleVersion" },
        { "PlayerSettings", "enableHWStatistics", "submitAnalytics" },
        { "PlayerSettings", "preloadShaders", "keepLoadedShadersAlive" },
        { "PlayerSettings", "Override IPod Music", "muteOtherAudioSources" },
        { "PlayerSettings", "singlePassStereoRendering", "m_StereoRenderingPath" },
        { "RectTransform", "m_Position", "m_AnchoredPosition" },
        { "RenderSettings", "m_Ambient", "m_AmbientLight" },
        { "RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity" },
        { "SkinnedMeshRenderer", "m_LodMesh", "m_Mesh" },
        { "SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen" },
        { "StateConstant", "m_ID", "m_PathID" },
    };
    // Adding or dropping a row stops the build until the number is changed with it.
    static_assert(sizeof(kEngineFieldRenames) / sizeof(kEngineFieldRenames[0]) == 39, "every rename of the engine's classes");
}

void RegisterSafeReaderTables()
{
    s_FieldRenames.Register("FieldRenames", "Serialization", false, 0);
    RegisterTypeConversionTable();
    for (const FieldRenameRow& row : kEngineFieldRenames)
        RegisterFieldRename(row.typeName, row.formerName, row.currentName);
}
