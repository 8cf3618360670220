/*
 * Holds the class and pseudo type tables as macros that apply a macro passed by the caller to each
 * row, so that the records, their definitions, the registrations and the row counts come from the
 * same lists. Row order carries meaning: registrations are indexed by it, and row 0 must be Object
 * because it is registered separately from the rest. The base column is used as an identifier in
 * TypeRecords, so it has to name another class of the table, or None, and a misspelt base fails to
 * compile. A base may stand below the rows that use it, as NamedObject does for Mesh.
 */
#pragma once
// The engine's classes and pseudo types, each declared once here. Every row
// yields one static TypeRecord, TypeRecords::<Name>, which holds the
// unregistered placeholder until its class registers.
#include <cstddef>
#include "Runtime/Objects/Types/TypeRecord.h"

// Rows in registration order (Object first, then by family):
// CLASS(name, classID, namespace, base, abstract, sealed); base None for the root.
#define TARVO_CLASS_LIST(CLASS) \
    CLASS(Object, 0, "", None, true, false) \
    CLASS(Behaviour, 8, "", Component, true, false) \
    CLASS(Component, 2, "Tarvo", EditorExtension, false, false) \
    CLASS(EditorExtension, 18, "", Object, true, false) \
    CLASS(GameObject, 1, "", EditorExtension, false, false) \
    CLASS(GameManager, 9, "", Object, true, false) \
    CLASS(GlobalGameManager, 6, "", GameManager, true, false) \
    CLASS(Camera, 20, "", Behaviour, false, true) \
    CLASS(QualitySettings, 47, "", GlobalGameManager, false, false) \
    CLASS(Mesh, 43, "", NamedObject, false, false) \
    CLASS(MeshFilter, 33, "", Component, false, false) \
    CLASS(Renderer, 25, "", Component, true, false) \
    CLASS(SkinnedMeshRenderer, 137, "", Renderer, false, false) \
    CLASS(LineRenderer, 120, "", Renderer, false, false) \
    CLASS(GUIElement, 133, "", Behaviour, true, false) \
    CLASS(GUILayer, 92, "", Behaviour, false, false) \
    CLASS(GUIText, 132, "TextRenderingPrivate", GUIElement, false, false) \
    CLASS(GUITexture, 131, "", GUIElement, false, false) \
    CLASS(Light, 108, "", Behaviour, false, true) \
    CLASS(NamedObject, 130, "", EditorExtension, true, false) \
    CLASS(MonoBehaviour, 114, "", Behaviour, false, true) \
    CLASS(MonoScript, 115, "", TextAsset, false, false) \
    CLASS(TextAsset, 49, "", NamedObject, false, false) \
    CLASS(Shader, 48, "", NamedObject, false, false) \
    CLASS(ShaderVariantCollection, 200, "", NamedObject, false, false) \
    CLASS(ComputeShader, 72, "", NamedObject, false, false) \
    CLASS(Material, 21, "", NamedObject, false, false) \
    CLASS(Sprite, 213, "", NamedObject, false, false) \
    CLASS(SpriteRenderer, 212, "", Renderer, false, true) \
    CLASS(Texture, 27, "", NamedObject, true, false) \
    CLASS(Texture2D, 28, "", Texture, false, false) \
    CLASS(RenderTexture, 84, "", Texture, false, false) \
    CLASS(Transform, 4, "", Component, false, false) \
    CLASS(RectTransform, 224, "UI", Transform, false, true) \
    CLASS(ParticleSystem, 198, "", Component, false, true) \
    CLASS(Rigidbody, 54, "", Component, false, true) \
    CLASS(Collider, 56, "", Component, true, false) \
    CLASS(BoxCollider, 65, "", Collider, false, true) \
    CLASS(CapsuleCollider, 136, "", Collider, false, true) \
    CLASS(CharacterController, 143, "", Collider, false, true) \
    CLASS(MeshCollider, 64, "", Collider, false, true) \
    CLASS(SphereCollider, 135, "", Collider, false, true) \
    CLASS(PhysicMaterial, 134, "", NamedObject, false, false) \
    CLASS(Rigidbody2D, 50, "", Component, false, true) \
    CLASS(Collider2D, 53, "", Behaviour, true, false) \
    CLASS(BoxCollider2D, 61, "", Collider2D, false, true) \
    CLASS(PhysicsMaterial2D, 62, "", NamedObject, false, false) \
    CLASS(AudioBehaviour, 180, "", Behaviour, true, false) \
    CLASS(AudioSource, 82, "", AudioBehaviour, false, false) \
    CLASS(SampleClip, 271, "", NamedObject, false, false) \
    CLASS(AudioClip, 83, "", SampleClip, false, false) \
    CLASS(Animation, 111, "", Behaviour, false, true) \
    CLASS(Animator, 95, "", Behaviour, false, false) \
    CLASS(Font, 128, "TextRendering", NamedObject, false, false) \
    CLASS(TextMesh, 102, "TextRenderingPrivate", Component, false, false) \
    CLASS(Canvas, 223, "UI", Behaviour, false, true) \
    CLASS(CanvasGroup, 225, "UI", Behaviour, false, true) \
    CLASS(CanvasRenderer, 222, "UI", Component, false, true) \
    CLASS(ParticleAnimator, 12, "", Component, false, false) \
    CLASS(ParticleEmitter, 88, "", Component, true, false) \
    CLASS(EllipsoidParticleEmitter, 15, "", ParticleEmitter, false, false) \
    CLASS(ParticleRenderer, 26, "", Renderer, false, false) \
    CLASS(TrailRenderer, 96, "", Renderer, false, false) \
    CLASS(MeshRenderer, 23, "", Renderer, false, true) \
    CLASS(AnimationClip, 74, "", Motion, false, false) \
    CLASS(Motion, 207, "", NamedObject, true, false) \
    CLASS(PreloadData, 150, "", NamedObject, false, false) \
    CLASS(Cubemap, 89, "", Texture2D, false, false) \
    CLASS(Texture3D, 117, "", Texture, false, false) \
    CLASS(Texture2DArray, 187, "", Texture, false, false) \
    CLASS(CubemapArray, 188, "", Texture, false, false) \
    CLASS(LowerResBlitTexture, 1480428607, "", Texture, false, false) \
    CLASS(TimeManager, 5, "", GlobalGameManager, false, false) \
    CLASS(AudioManager, 11, "", GlobalGameManager, false, false) \
    CLASS(InputManager, 13, "", GlobalGameManager, false, false) \
    CLASS(Physics2DSettings, 19, "", GlobalGameManager, false, false) \
    CLASS(GraphicsSettings, 30, "", GlobalGameManager, false, false) \
    CLASS(PhysicsManager, 55, "", GlobalGameManager, false, false) \
    CLASS(TagManager, 78, "", GlobalGameManager, false, true) \
    CLASS(ScriptMapper, 94, "", GlobalGameManager, false, false) \
    CLASS(DelayedCallManager, 98, "", GlobalGameManager, false, false) \
    CLASS(MonoManager, 116, "", GlobalGameManager, false, false) \
    CLASS(PlayerSettings, 129, "", GlobalGameManager, false, false) \
    CLASS(BuildSettings, 141, "", GlobalGameManager, false, false) \
    CLASS(ResourceManager, 147, "", GlobalGameManager, false, false) \
    CLASS(NetworkManager, 149, "", GlobalGameManager, false, false) \
    CLASS(MasterServerInterface, 155, "", GlobalGameManager, false, false) \
    CLASS(RuntimeInitializeOnLoadManager, 300, "", GlobalGameManager, false, false) \
    CLASS(CloudWebServicesManager, 301, "", GlobalGameManager, false, false) \
    CLASS(TarvoAnalyticsManager, 303, "", GlobalGameManager, false, false) \
    CLASS(PerformanceReportingManager, 305, "", GlobalGameManager, false, false) \
    CLASS(TarvoConnectSettings, 310, "", GlobalGameManager, false, false) \
    CLASS(LevelGameManager, 3, "", GameManager, true, false) \
    CLASS(AudioListener, 81, "", AudioBehaviour, false, false) \
    CLASS(RuntimeAnimatorController, 93, "", NamedObject, true, false) \
    CLASS(AnimatorController, 91, "", RuntimeAnimatorController, false, false) \
    CLASS(RenderSettings, 104, "", LevelGameManager, false, false) \
    CLASS(FlareLayer, 124, "", Behaviour, false, false) \
    CLASS(LightmapSettings, 157, "", LevelGameManager, false, false) \
    CLASS(ParticleSystemRenderer, 199, "", Renderer, false, true) \
    CLASS(AudioMixer, 240, "", NamedObject, false, false) \
    CLASS(AudioMixerGroup, 273, "", NamedObject, false, false) \
    CLASS(AudioMixerSnapshot, 272, "", NamedObject, false, false) \
    CLASS(AnimatorOverrideController, 221, "", RuntimeAnimatorController, false, false) \
    CLASS(Avatar, 90, "", NamedObject, false, false)

// Types that are no objects and name message parameter types, in
// registration order: PSEUDO_TYPE(record, classID, name).
#define TARVO_PSEUDO_TYPE_LIST(PSEUDO_TYPE) \
    PSEUDO_TYPE(Int, 100000, "int") \
    PSEUDO_TYPE(Bool, 100001, "bool") \
    PSEUDO_TYPE(Float, 100002, "float") \
    PSEUDO_TYPE(Void, 100011, "void") \
    PSEUDO_TYPE(Polygon2D, 100010, "Polygon2D") \
    PSEUDO_TYPE(Vector3f, 100005, "Vector3f") \
    PSEUDO_TYPE(AudioMixerLiveUpdateBool, 100009, "AudioMixerLiveUpdateBool") \
    PSEUDO_TYPE(AudioMixerLiveUpdateFloat, 100008, "AudioMixerLiveUpdateFloat") \
    PSEUDO_TYPE(Collision, 100004, "Collision") \
    PSEUDO_TYPE(Collision2D, 100007, "Collision2D") \
    PSEUDO_TYPE(MonoObject, 100003, "MonoObject") \
    PSEUDO_TYPE(RootMotionData, 100006, "RootMotionData")

namespace TypeRecords
{
// Takes the first column and drops the others through the variadic part, so one macro serves both
// the six columns of a class and the three of a pseudo type. The Camera row, for example, becomes
// extern TypeRecord Camera;. Both lists declare into the same namespace, so a name may appear in
// only one of them. Inside TypeRecords the name Vector3f means the record and not the vector type.
// These are declarations only; ClassRegistration.cpp defines the records from the same lists, so a
// new row needs no separate definition.
#define TARVO_DECLARE_TYPE_RECORD(name, ...) extern TypeRecord name;
    TARVO_CLASS_LIST(TARVO_DECLARE_TYPE_RECORD)
    TARVO_PSEUDO_TYPE_LIST(TARVO_DECLARE_TYPE_RECORD)
#undef TARVO_DECLARE_TYPE_RECORD
}

// An unnamed enum makes the counts compile-time constants without storage, so they can serve in
// static_assert as well as bound the registration loop. They follow the lists by themselves, but
// the numbers asserted in ClassRegistration.cpp are written by hand and have to be changed along
// with a row.
enum
{
// Each row turns into +1 whatever its columns hold, and the leading 0 gives the sum a first
// operand: three rows would read 0 +1 +1 +1, which is 3. The macro is needed only within this enum
// and is undefined before it closes, so the name doesn't reach the files that include this header.
#define TARVO_COUNT_ROW(...) +1
    // Object is counted too. With 105 rows the valid indices run from 0 to 104, and
    // RegisterAllClasses, starting at 1, registers the remaining 104. The registration array is
    // expanded from the same list without a stated size, so its length equals this count and the
    // loop can't run past its end. Pseudo types have a count of their own because they have no row
    // in that array; they are registered one by one through the expanded list.
    kEngineClassCount = 0 TARVO_CLASS_LIST(TARVO_COUNT_ROW),
    kPseudoTypeCount = 0 TARVO_PSEUDO_TYPE_LIST(TARVO_COUNT_ROW)
#undef TARVO_COUNT_ROW
};
