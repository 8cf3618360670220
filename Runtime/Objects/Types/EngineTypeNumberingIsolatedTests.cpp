// The engine's exact type numbering. It runs in an executable of its own
// because test classes registered by other test executables shift indices.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    struct ExpectedClass
    {
        int32_t classID;
        const char* name;
        const char* classNamespace;
        const char* base;
        bool isAbstract;
        bool isSealed;
        uint32_t typeIndex;
        uint32_t descendantCount;
    };

    // Siblings are numbered in bytewise name order, so "TarvoAnalyticsManager"
    // and "TarvoConnectSettings" ('a' < 'i') come before "TimeManager".
    const ExpectedClass kExpectedClasses[] = {
        { 0, "Object", "", nullptr, true, false, 0, 105 },
        { 1, "GameObject", "", "EditorExtension", false, false, 46, 1 },
        { 2, "Component", "Tarvo", "EditorExtension", false, false, 2, 44 },
        { 3, "LevelGameManager", "", "GameManager", true, false, 102, 3 },
        { 4, "Transform", "", "Component", false, false, 44, 2 },
        { 5, "TimeManager", "", "GlobalGameManager", false, false, 101, 1 },
        { 6, "GlobalGameManager", "", "GameManager", true, false, 80, 22 },
        { 8, "Behaviour", "", "Component", true, false, 3, 18 },
        { 9, "GameManager", "", "Object", true, false, 79, 26 },
        { 11, "AudioManager", "", "GlobalGameManager", false, false, 81, 1 },
        { 12, "ParticleAnimator", "", "Component", false, false, 29, 1 },
        { 13, "InputManager", "", "GlobalGameManager", false, false, 86, 1 },
        { 15, "EllipsoidParticleEmitter", "", "ParticleEmitter", false, false, 31, 1 },
        { 18, "EditorExtension", "", "Object", true, false, 1, 78 },
        { 19, "Physics2DSettings", "", "GlobalGameManager", false, false, 91, 1 },
        { 20, "Camera", "", "Behaviour", false, true, 9, 1 },
        { 21, "Material", "", "NamedObject", false, false, 54, 1 },
        { 23, "MeshRenderer", "", "Renderer", false, true, 35, 1 },
        { 25, "Renderer", "", "Component", true, false, 33, 8 },
        { 26, "ParticleRenderer", "", "Renderer", false, false, 36, 1 },
        { 27, "Texture", "", "NamedObject", true, false, 71, 8 },
        { 28, "Texture2D", "", "Texture", false, false, 75, 2 },
        { 30, "GraphicsSettings", "", "GlobalGameManager", false, false, 85, 1 },
        { 33, "MeshFilter", "", "Component", false, false, 28, 1 },
        { 43, "Mesh", "", "NamedObject", false, false, 55, 1 },
        { 47, "QualitySettings", "", "GlobalGameManager", false, false, 94, 1 },
        { 48, "Shader", "", "NamedObject", false, false, 66, 1 },
        { 49, "TextAsset", "", "NamedObject", false, false, 69, 2 },
        { 50, "Rigidbody2D", "", "Component", false, true, 42, 1 },
        { 53, "Collider2D", "", "Behaviour", true, false, 12, 2 },
        { 54, "Rigidbody", "", "Component", false, true, 41, 1 },
        { 55, "PhysicsManager", "", "GlobalGameManager", false, false, 92, 1 },
        { 56, "Collider", "", "Component", true, false, 22, 6 },
        { 61, "BoxCollider2D", "", "Collider2D", false, true, 13, 1 },
        { 62, "PhysicsMaterial2D", "", "NamedObject", false, false, 59, 1 },
        { 64, "MeshCollider", "", "Collider", false, true, 26, 1 },
        { 65, "BoxCollider", "", "Collider", false, true, 23, 1 },
        { 72, "ComputeShader", "", "NamedObject", false, false, 52, 1 },
        { 74, "AnimationClip", "", "Motion", false, false, 57, 1 },
        { 78, "TagManager", "", "GlobalGameManager", false, true, 98, 1 },
        { 81, "AudioListener", "", "AudioBehaviour", false, false, 7, 1 },
        { 82, "AudioSource", "", "AudioBehaviour", false, false, 8, 1 },
        { 83, "AudioClip", "", "SampleClip", false, false, 65, 1 },
        { 84, "RenderTexture", "", "Texture", false, false, 74, 1 },
        { 88, "ParticleEmitter", "", "Component", true, false, 30, 2 },
        { 89, "Cubemap", "", "Texture2D", false, false, 76, 1 },
        { 90, "Avatar", "", "NamedObject", false, false, 51, 1 },
        { 91, "AnimatorController", "", "RuntimeAnimatorController", false, false, 62, 1 },
        { 92, "GUILayer", "", "Behaviour", false, false, 18, 1 },
        { 93, "RuntimeAnimatorController", "", "NamedObject", true, false, 61, 3 },
        { 94, "ScriptMapper", "", "GlobalGameManager", false, false, 97, 1 },
        { 95, "Animator", "", "Behaviour", false, false, 5, 1 },
        { 96, "TrailRenderer", "", "Renderer", false, false, 40, 1 },
        { 98, "DelayedCallManager", "", "GlobalGameManager", false, false, 84, 1 },
        { 102, "TextMesh", "TextRenderingPrivate", "Component", false, false, 43, 1 },
        { 104, "RenderSettings", "", "LevelGameManager", false, false, 104, 1 },
        { 108, "Light", "", "Behaviour", false, true, 19, 1 },
        { 111, "Animation", "", "Behaviour", false, true, 4, 1 },
        { 114, "MonoBehaviour", "", "Behaviour", false, true, 20, 1 },
        { 115, "MonoScript", "", "TextAsset", false, false, 70, 1 },
        { 116, "MonoManager", "", "GlobalGameManager", false, false, 88, 1 },
        { 117, "Texture3D", "", "Texture", false, false, 78, 1 },
        { 120, "LineRenderer", "", "Renderer", false, false, 34, 1 },
        { 124, "FlareLayer", "", "Behaviour", false, false, 14, 1 },
        { 128, "Font", "TextRendering", "NamedObject", false, false, 53, 1 },
        { 129, "PlayerSettings", "", "GlobalGameManager", false, false, 93, 1 },
        { 130, "NamedObject", "", "EditorExtension", true, false, 47, 32 },
        { 131, "GUITexture", "", "GUIElement", false, false, 17, 1 },
        { 132, "GUIText", "TextRenderingPrivate", "GUIElement", false, false, 16, 1 },
        { 133, "GUIElement", "", "Behaviour", true, false, 15, 3 },
        { 134, "PhysicMaterial", "", "NamedObject", false, false, 58, 1 },
        { 135, "SphereCollider", "", "Collider", false, true, 27, 1 },
        { 136, "CapsuleCollider", "", "Collider", false, true, 24, 1 },
        { 137, "SkinnedMeshRenderer", "", "Renderer", false, false, 38, 1 },
        { 141, "BuildSettings", "", "GlobalGameManager", false, false, 82, 1 },
        { 143, "CharacterController", "", "Collider", false, true, 25, 1 },
        { 147, "ResourceManager", "", "GlobalGameManager", false, false, 95, 1 },
        { 149, "NetworkManager", "", "GlobalGameManager", false, false, 89, 1 },
        { 150, "PreloadData", "", "NamedObject", false, false, 60, 1 },
        { 155, "MasterServerInterface", "", "GlobalGameManager", false, false, 87, 1 },
        { 157, "LightmapSettings", "", "LevelGameManager", false, false, 103, 1 },
        { 180, "AudioBehaviour", "", "Behaviour", true, false, 6, 3 },
        { 187, "Texture2DArray", "", "Texture", false, false, 77, 1 },
        { 188, "CubemapArray", "", "Texture", false, false, 72, 1 },
        { 198, "ParticleSystem", "", "Component", false, true, 32, 1 },
        { 199, "ParticleSystemRenderer", "", "Renderer", false, true, 37, 1 },
        { 200, "ShaderVariantCollection", "", "NamedObject", false, false, 67, 1 },
        { 207, "Motion", "", "NamedObject", true, false, 56, 2 },
        { 212, "SpriteRenderer", "", "Renderer", false, true, 39, 1 },
        { 213, "Sprite", "", "NamedObject", false, false, 68, 1 },
        { 221, "AnimatorOverrideController", "", "RuntimeAnimatorController", false, false, 63, 1 },
        { 222, "CanvasRenderer", "UI", "Component", false, true, 21, 1 },
        { 223, "Canvas", "UI", "Behaviour", false, true, 10, 1 },
        { 224, "RectTransform", "UI", "Transform", false, true, 45, 1 },
        { 225, "CanvasGroup", "UI", "Behaviour", false, true, 11, 1 },
        { 240, "AudioMixer", "", "NamedObject", false, false, 48, 1 },
        { 271, "SampleClip", "", "NamedObject", false, false, 64, 2 },
        { 272, "AudioMixerSnapshot", "", "NamedObject", false, false, 50, 1 },
        { 273, "AudioMixerGroup", "", "NamedObject", false, false, 49, 1 },
        { 300, "RuntimeInitializeOnLoadManager", "", "GlobalGameManager", false, false, 96, 1 },
        { 301, "CloudWebServicesManager", "", "GlobalGameManager", false, false, 83, 1 },
        { 303, "TarvoAnalyticsManager", "", "GlobalGameManager", false, false, 99, 1 },
        { 305, "PerformanceReportingManager", "", "GlobalGameManager", false, false, 90, 1 },
        { 310, "TarvoConnectSettings", "", "GlobalGameManager", false, false, 100, 1 },
        { 1480428607, "LowerResBlitTexture", "", "Texture", false, false, 73, 1 },
    };

    const struct { int32_t classID; const char* name; } kExpectedPseudoTypes[] = {
        { 100000, "int" }, { 100001, "bool" }, { 100002, "float" }, { 100003, "MonoObject" },
        { 100004, "Collision" }, { 100005, "Vector3f" }, { 100006, "RootMotionData" }, { 100007, "Collision2D" },
        { 100008, "AudioMixerLiveUpdateFloat" }, { 100009, "AudioMixerLiveUpdateBool" }, { 100010, "Polygon2D" },
        { 100011, "void" },
    };

    const TypeRecord* FindClass(int32_t classID)
    {
        return GetTypeRegistry().FindTypeByClassID(classID);
    }
}

TEST(EngineTypeNumberingTests, EveryClassHasItsRecordIndexAndDescendantCount)
{
    const RuntimeTypeTable& table = GetRuntimeTypeTable();
    ASSERT_EQ(117u, table.count);
    ASSERT_EQ(105u, std::size(kExpectedClasses));
    for (const ExpectedClass& expected : kExpectedClasses)
    {
        SCOPED_TRACE(expected.name);
        const TypeRecord* type = FindClass(expected.classID);
        ASSERT_NE(nullptr, type);
        EXPECT_STREQ(expected.name, type->className);
        EXPECT_STREQ(expected.classNamespace, type->classNamespace);
        if (expected.base == nullptr)
        {
            EXPECT_EQ(nullptr, type->base);
        }
        else
        {
            ASSERT_NE(nullptr, type->base);
            EXPECT_STREQ(expected.base, type->base->className);
        }
        EXPECT_EQ(expected.isAbstract, type->isAbstract);
        EXPECT_EQ(expected.isSealed, type->isSealed);
        EXPECT_FALSE(type->isExcluded);
        EXPECT_EQ(expected.typeIndex, type->runtimeTypeIndex);
        EXPECT_EQ(expected.descendantCount, type->descendantCount);
        EXPECT_EQ(type, table.types[expected.typeIndex]);
        EXPECT_EQ(type, GetTypeRegistry().FindTypeByName(expected.name));
        // No registered class derives from a sealed one.
        if (type->base != nullptr)
        {
            EXPECT_FALSE(type->base->isSealed);
        }
    }
}

TEST(EngineTypeNumberingTests, PseudoTypesFollowTheObjectHierarchyAndStandAlone)
{
    const RuntimeTypeTable& table = GetRuntimeTypeTable();
    std::set<uint32_t> indices;
    for (const auto& expected : kExpectedPseudoTypes)
    {
        SCOPED_TRACE(expected.name);
        const TypeRecord* type = FindClass(expected.classID);
        ASSERT_NE(nullptr, type);
        EXPECT_STREQ(expected.name, type->className);
        EXPECT_STREQ("", type->classNamespace);
        EXPECT_EQ(nullptr, type->base);
        EXPECT_EQ(nullptr, type->factory);
        EXPECT_EQ(0, type->size);
        EXPECT_FALSE(type->isAbstract);
        EXPECT_EQ(1u, type->descendantCount);
        EXPECT_EQ(type, table.types[type->runtimeTypeIndex]);
        indices.insert(type->runtimeTypeIndex);
    }
    // Their order among themselves follows the class-ID map and is not fixed.
    ASSERT_EQ(12u, indices.size());
    EXPECT_EQ(105u, *indices.begin());
    EXPECT_EQ(116u, *indices.rbegin());
    EXPECT_EQ(&TypeRecords::Int, GetTypeRegistry().FindTypeByName("int"));
}

TEST(EngineTypeNumberingTests, EveryClassDerivesFromObjectAndNoneFromAPseudoType)
{
    const RuntimeTypeTable& table = GetRuntimeTypeTable();
    for (uint32_t index = 0; index < table.count; ++index)
    {
        const TypeRecord* type = table.types[index];
        SCOPED_TRACE(type->className);
        const bool isClass = index < 105;
        EXPECT_EQ(isClass, type->IsDerivedFrom(&TypeRecords::Object));
        for (const auto& pseudo : kExpectedPseudoTypes)
        {
            const TypeRecord* pseudoType = FindClass(pseudo.classID);
            EXPECT_EQ(type == pseudoType, type->IsDerivedFrom(pseudoType));
        }
        // Derivation follows the base chain.
        for (const TypeRecord* base = type; base != nullptr; base = base->base)
            EXPECT_TRUE(type->IsDerivedFrom(base));
    }
    EXPECT_FALSE(TypeRecords::Component.IsDerivedFrom(&TypeRecords::Behaviour));
    EXPECT_FALSE(TypeRecords::GameObject.IsDerivedFrom(&TypeRecords::Component));
}

TEST(EngineTypeNumberingTests, NonAbstractComponentTypesAre37)
{
    dynamic_array<const TypeRecord*> types;
    GetTypeRegistry().FindAllDerivedTypes(&TypeRecords::Component, types, true);
    ASSERT_EQ(37u, types.size());
    EXPECT_EQ(&TypeRecords::Component, types[0]);
    for (size_t i = 0; i < types.size(); ++i)
    {
        EXPECT_FALSE(types[i]->isAbstract) << types[i]->className;
        EXPECT_TRUE(types[i]->IsDerivedFrom(&TypeRecords::Component)) << types[i]->className;
        if (i != 0)
        {
            EXPECT_LT(types[i - 1]->runtimeTypeIndex, types[i]->runtimeTypeIndex);
        }
    }

    types.clear();
    GetTypeRegistry().FindAllDerivedTypes(&TypeRecords::Component, types, false);
    EXPECT_EQ(44u, types.size());
}

TEST(EngineTypeNumberingTests, NameLookupsAndLargestClassID)
{
    TypeRegistry& registry = GetTypeRegistry();
    EXPECT_EQ(nullptr, registry.FindTypeByName("tagmanager"));
    EXPECT_EQ(&TypeRecords::TagManager, registry.FindTypeByName("tagmanager", true));
    EXPECT_EQ(&TypeRecords::TagManager, registry.FindTypeByName("TagManager"));
    EXPECT_EQ(nullptr, registry.FindTypeByName("NoSuchClass", true));
    EXPECT_EQ(nullptr, registry.FindTypeByClassID(7));
    EXPECT_EQ(nullptr, registry.FindTypeByClassID(-1));
    EXPECT_EQ(1480428607u, registry.GetLargestClassID());
}
