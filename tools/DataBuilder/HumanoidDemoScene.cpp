/*
 * Describes a demo level as data: objects, components, behaviours and assets are pushed onto a
 * ScriptedLevel, and the values that need live objects are set later by callbacks. The avatars,
 * clips, controllers and the sleeve mesh are made first, in one shared bundle, and the Add
 * functions then refer to them by instance id or pointer. The level's fill step holds that bundle
 * and the visuals, so both last as long as the step does. The same step tags the camera and gives
 * the two reaching figures their markers. The figure goes in before the twin, which plays the
 * figure's controller and relies on its assets being listed already.
 */
#include "tools/DataBuilder/HumanoidDemoScene.h"

#include <memory>
#include <string>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/Humanoid/HandReach.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/HumanFigure.h"

// A const at namespace scope is private to its source file unless an earlier declaration says
// extern. The header included above makes that declaration for these constants, so a new shared
// one must be declared there too or its users will not link.
const char kHumanoidDemoSceneName[] = "HumanoidDemo";
const char kHumanoidDemoFigureName[] = "Figure";
const std::pair<int32_t, float> kHumanoidDemoHeldMuscle = { 42, 0.6f };
// In front of the right shoulder, within the arm's reach.
const Vector3f kHumanoidDemoReachTarget(0.35f, 1.25f, 0.25f);
const char kHumanoidDemoTargetName[] = "ReachTarget";
const char kHumanoidDemoPuppetName[] = "Puppet";
const char kHumanoidDemoPuppetHandName[] = "PuppetHand";
const Vector3f kHumanoidDemoPuppetPosition(2.0f, 0.0f, 0.0f);
const char kHumanoidDemoTwinName[] = "Twin";
const Vector3f kHumanoidDemoTwinPosition(-2.0f, 0.0f, 0.0f);
const char kHumanoidDemoTwinTargetName[] = "TwinReachTarget";
const char kHumanoidDemoTwinSleeveName[] = "TwinSleeve";
// Each name has to be the twin's prefix followed by the bone's own name, since that is how
// MakeHumanoidAssets names the twin avatar's nodes: "Twin" and "LeftHand" give "TwinLeftHand". A
// part named otherwise would stand for no bone.
const std::pair<const char*, int32_t> kHumanoidDemoTwinParts[5] = { { "TwinHips", motus::kHips }, { "TwinHead", motus::kHead },
    { "TwinLeftLowerArm", motus::kLeftLowerArm }, { "TwinLeftHand", motus::kLeftHand }, { "TwinRightHand", motus::kRightHand } };

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace HumanoidDemoParts
{
const char kCameraName[] = "HumanoidCamera";
const char kStateName[] = "Wave";
const char kReachClass[] = "TarvoGame.HandReach";
// Right forearm stretch.
const std::pair<int32_t, float> kRightForearmBend = { 51, 0.3f };

// What the scene's assets are made of; kept alive by the scene's steps.
struct HumanoidAssets
{
    // The raw pointers below are to objects made through this member and are not freed separately,
    // so they are to be used only while the bundle lives.
    SampleObjects objects;
    Avatar* avatar = nullptr;
    GameActorAnimator animator;
    Avatar* puppetAvatar = nullptr;
    GameActorAnimator puppetAnimator;
    Avatar* twinAvatar = nullptr;
    Mesh* twinSleeve = nullptr;
};

// The puppet's generic avatar: the root (path "") and its hand, named by
// the hand's own name, resting at the bob's low point.
Avatar* MakePuppetAvatar(SampleObjects& objects)
{
    Avatar* avatar = objects.Make<Avatar>(TypeRecords::Avatar);
    if (avatar == nullptr)
        return nullptr;
    avatar->SetName("PuppetAvatar");
    const std::string hand = kHumanoidDemoPuppetHandName;
    // The same string names the hand's object and the path of the bob clip's curve. All three have
    // to agree for the curve to reach this node and the node to reach the object.
    const uint32_t handID = CRCDone(CRCFeed(CRCBegin(), hand.data(), hand.size()));
    // The root's id is the checksum with nothing fed in, which is that of its empty path.
    const uint32_t ids[] = { CRCDone(CRCBegin()), handID };
    const Vector3f places[] = { Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kHumanoidDemoPuppetHandX, kHumanoidDemoPuppetLow, 0.0f) };
    for (int32_t node = 0; node < 2; ++node)
    {
        // Gives the root parent -1 (none) and the hand parent 0. Taking the previous node as
        // parent fits only a single chain, so a second child of the root would need its parent
        // written out.
        avatar->m_NodeParents.push_back(node - 1);
        avatar->m_NodeIDs.push_back(ids[node]);
        // The path id and the name id can be the same because the hand is directly below the root,
        // where its path is just its name.
        avatar->m_SkeletonNameIDs.push_back(ids[node]);
        avatar->m_NodeAxes.push_back(-1);
        // Ten floats a node, in the order position, rotation quaternion, scale. The hand gets 0.5,
        // 1, 0, then the identity rotation 0, 0, 0, 1, then the scale 1, 1, 1.
        for (float value : { places[node].x, places[node].y, places[node].z, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f })
            avatar->m_DefaultPose.push_back(value);
    }
    // An avatar that does not build, or that comes out human, counts as a failure, as the puppet
    // is there to show the generic case.
    return avatar->BuildConstant() && !avatar->IsHuman() ? avatar : nullptr;
}

// The hand's local y goes 1.0, 2.0, 1.0 at 0, 1 and 2 seconds. The last key repeats the first so
// that the loop closes without a jump, and x stays at the hand's resting place.
AuthoredClip PuppetBobClip()
{
    AuthoredClip clip;
    clip.name = "PuppetBob";
    clip.wrapMode = 2;
    const float x = kHumanoidDemoPuppetHandX;
    clip.curves = { AuthoredKeyedCurve(AuthoredCurve::kPosition,
        { AuthoredVectorKey(0.0f, x, kHumanoidDemoPuppetLow, 0.0f), AuthoredVectorKey(1.0f, x, kHumanoidDemoPuppetHigh, 0.0f),
            AuthoredVectorKey(2.0f, x, kHumanoidDemoPuppetLow, 0.0f) },
        kHumanoidDemoPuppetHandName) };
    return clip;
}

AuthoredCurve MuscleCurve(const char* channel, std::vector<std::pair<float, float> > keys)
{
    std::vector<AuthoredKey> authored;
    for (const auto& [time, value] : keys)
        authored.push_back(AuthoredKey{ time, { value }, {}, {} });
    AuthoredCurve curve = AuthoredKeyedCurve(AuthoredCurve::kFloat, std::move(authored));
    curve.attribute = channel;
    // With the Animator as its class, the curve drives a named channel of the Animator (a muscle
    // or a part of the body's placement) and not a property of some bone object. That leaves the
    // clip free of bone names, so one clip serves both the figure and the twin.
    curve.classID = &TypeRecords::Animator;
    return curve;
}

// The body stays where the figure's reference pose has it; the muscles
// move the arms.
AuthoredClip WaveClip(const Avatar& avatar)
{
    // Needs a built human avatar: m_Human is dereferenced without a test. MakeHumanoidAssets
    // checks the avatar for null before it calls this.
    const motus::Human& human = *avatar.GetConstant()->m_Human;
    AuthoredClip clip;
    clip.name = "HumanoidWave";
    clip.wrapMode = 2;
    // The body's height is authored in units of the human's scale, so the reference height is
    // divided by it. A height of 1.0 with a scale of 0.8, say, would be written as 1.25.
    const float height = human.m_RootX.t[1] / human.m_Scale;
    // The held channels have keys at 0 and 2 seconds, matching the wave's length. RootQ.w held at
    // 1 keeps the body unturned.
    clip.curves = { MuscleCurve("RootT.y", { { 0.0f, height }, { 2.0f, height } }), MuscleCurve("RootQ.w", { { 0.0f, 1.0f }, { 2.0f, 1.0f } }),
        MuscleCurve(motus::GetMuscleName(kHumanoidDemoWaveMuscle),
            { { 0.0f, kHumanoidDemoWaveLow }, { 1.0f, kHumanoidDemoWaveHigh }, { 2.0f, kHumanoidDemoWaveLow } }) };
    // The right forearm is held a little bent: a straight limb gives its IK
    // no plane to bend the elbow in.
    for (const auto& [muscle, value] : { kHumanoidDemoHeldMuscle, kRightForearmBend })
        clip.curves.push_back(MuscleCurve(motus::GetMuscleName(muscle), { { 0.0f, value }, { 2.0f, value } }));
    return clip;
}

// Makes the assets in order of need and stops at the first failure, logging which figure failed
// and returning null. A partly filled bundle never reaches the scene.
std::shared_ptr<HumanoidAssets> MakeHumanoidAssets()
{
    auto assets = std::make_shared<HumanoidAssets>();
    assets->avatar = MakeHumanFigureAvatar(assets->objects, kHumanoidDemoFigureName);
    // The order of the two tests matters: the clip is made from the avatar, so the avatar is
    // tested first and a null one skips the rest.
    if (assets->avatar == nullptr ||
        !MakeLoopingAnimator(assets->objects, { WaveClip(*assets->avatar) }, "HumanoidAnimator", kStateName, assets->animator))
    {
        ErrorString("Sample data: the humanoid demo's figure could not be made.");
        return nullptr;
    }
    // The third argument puts "Twin" before every bone's name in the avatar. The twin gets no
    // animator of its own, as it plays the figure's.
    assets->twinAvatar = MakeHumanFigureAvatar(assets->objects, kHumanoidDemoTwinName, kHumanoidDemoTwinName);
    // A missing avatar leaves the sleeve null too, so the one test below covers both.
    assets->twinSleeve = assets->twinAvatar != nullptr ? MakeHumanFigureSleeve(assets->objects, *assets->twinAvatar, kHumanoidDemoTwinName) : nullptr;
    if (assets->twinSleeve == nullptr)
    {
        ErrorString("Sample data: the humanoid demo's twin could not be made.");
        return nullptr;
    }
    assets->puppetAvatar = MakePuppetAvatar(assets->objects);
    if (assets->puppetAvatar == nullptr ||
        !MakeLoopingAnimator(assets->objects, { PuppetBobClip() }, "PuppetAnimator", "Bob", assets->puppetAnimator))
    {
        ErrorString("Sample data: the humanoid demo's puppet could not be made.");
        return nullptr;
    }
    return assets;
}

// The figure's hand goes for its marker.
bool FillReach(const ScriptedLevelContents& contents, const char* figure, const char* marker)
{
    // Declared before the reference to the behaviour, so it is also destroyed after it.
    ScriptFrameScope frame;
    Ref<TarvoGame::HandReach> reach = BehaviourOf<TarvoGame::HandReach>(contents, figure, kReachClass);
    if (reach == nullptr)
        return false;
    reach->target = TransformOf(contents, marker);
    // A marker that is not found leaves the target null and fails the step.
    return reach->target != nullptr;
}

// The figure's Animator: its avatar, the waving controller, and whether the
// bones are objects of its hierarchy.
ScriptedLevelComponent FigureAnimator(const char* figure, const Avatar& avatar, const HumanoidAssets& assets, bool transformHierarchy)
{
    const int32_t avatarID = avatar.GetInstanceID();
    const auto controllerSetUp = GameAnimatorSetUp(assets.animator.controller, Animator::kCullingAlwaysAnimate);
    return { figure, &TypeRecords::Animator, [avatarID, controllerSetUp, transformHierarchy](Object& component) {
                Animator& animator = static_cast<Animator&>(component);
                animator.m_Avatar = PPtr<Avatar>(avatarID);
                animator.m_HasTransformHierarchy = transformHierarchy;
                return controllerSetUp(component);
            } };
}

void AddReachTarget(ScriptedLevel& scene, const GameLevelVisuals& visuals, const char* name, const Vector3f& place)
{
    // The marker has no parent, so its place is in world space, as the reach target is.
    scene.objects.push_back({ name, nullptr, true, place });
    scene.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
}

void AddFigure(ScriptedLevel& scene, const GameLevelVisuals& visuals, const HumanoidAssets& assets)
{
    scene.objects.push_back({ kCameraName, nullptr, true, Vector3f(0.0f, 1.0f, -4.0f) });
    scene.components.push_back(DemoCamera(kCameraName));
    scene.objects.push_back({ kHumanoidDemoFigureName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    // The root was pushed just above and the bones come parents first, so each object's parent is
    // already in the list when it is added.
    for (const ScriptedLevelObject& bone : HumanFigureObjects(kHumanoidDemoFigureName))
    {
        scene.objects.push_back(bone);
        scene.components.push_back({ bone.name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayerBullet) });
    }
    scene.components.push_back(FigureAnimator(kHumanoidDemoFigureName, *assets.avatar, assets, true));
    // Only the behaviour is attached here; its target is set by FillReach, once the marker exists
    // as an object.
    scene.behaviours.push_back({ kHumanoidDemoFigureName, kReachClass, true });
    AddReachTarget(scene, visuals, kHumanoidDemoTargetName, kHumanoidDemoReachTarget);
    scene.assets.push_back(assets.avatar);
    scene.assets.insert(scene.assets.end(), assets.animator.assets.begin(), assets.animator.assets.end());
}

// The twin: no bone objects below it but the parts, written from the
// skeleton its human pose is solved onto.
void AddTwin(ScriptedLevel& scene, const GameLevelVisuals& visuals, const HumanoidAssets& assets)
{
    scene.objects.push_back({ kHumanoidDemoTwinName, nullptr, true, kHumanoidDemoTwinPosition });
    for (const auto& [part, bone] : kHumanoidDemoTwinParts)
    {
        // The parts are all direct children of the twin, even where their bones are nested: the
        // left hand is not below the left forearm. Each is written with its bone's placement
        // relative to the twin, so (0, 1, 0) is only where it stands until the first write.
        scene.objects.push_back({ part, kHumanoidDemoTwinName, true, Vector3f(0.0f, 1.0f, 0.0f) });
        scene.components.push_back({ part, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayerBullet) });
    }
    Mesh* sleeve = assets.twinSleeve;
    Material* material = visuals.builtins.spriteMaterial;
    scene.objects.push_back({ kHumanoidDemoTwinSleeveName, kHumanoidDemoTwinName, true, Vector3f(0.0f, 1.0f, 0.0f) });
    // The callback holds plain pointers to the mesh and the material. They stay valid because the
    // scene's fill step shares ownership of the bundles they come from.
    scene.components.push_back({ kHumanoidDemoTwinSleeveName, &TypeRecords::SkinnedMeshRenderer, [sleeve, material](Object& component) {
                                    SkinnedMeshRenderer& renderer = static_cast<SkinnedMeshRenderer&>(component);
                                    renderer.SetMesh(PPtr<Mesh>(sleeve->GetInstanceID()));
                                    renderer.SetMaterialCount(1);
                                    renderer.SetMaterial(PPtr<Material>(material), 0);
                                    // A sleeve without a material fails the set-up.
                                    return material != nullptr;
                                } });
    scene.assets.push_back(sleeve);
    // Pairs the twin's own avatar with the figure's controller. The last argument says that the
    // bones are not objects of this hierarchy, so the parts above are written from the avatar's
    // skeleton.
    scene.components.push_back(FigureAnimator(kHumanoidDemoTwinName, *assets.twinAvatar, assets, false));
    scene.behaviours.push_back({ kHumanoidDemoTwinName, kReachClass, true });
    // The same offset as the figure's marker, moved by the twin's position: (-2, 0, 0) + (0.35,
    // 1.25, 0.25) = (-1.65, 1.25, 0.25).
    AddReachTarget(scene, visuals, kHumanoidDemoTwinTargetName, kHumanoidDemoTwinPosition + kHumanoidDemoReachTarget);
    // The controller's assets are not added here, since AddFigure has already listed them.
    scene.assets.push_back(assets.twinAvatar);
}

// The puppet: its Animator has no transform hierarchy, so its hand is
// written from the avatar's skeleton pose.
void AddPuppet(ScriptedLevel& scene, const GameLevelVisuals& visuals, const HumanoidAssets& assets)
{
    scene.objects.push_back({ kHumanoidDemoPuppetName, nullptr, true, kHumanoidDemoPuppetPosition });
    // The hand starts at the avatar's resting place, which is also the clip's first key. With the
    // puppet at x = 2 that is (2.5, 1, 0) in the world.
    scene.objects.push_back(
        { kHumanoidDemoPuppetHandName, kHumanoidDemoPuppetName, true, Vector3f(kHumanoidDemoPuppetHandX, kHumanoidDemoPuppetLow, 0.0f) });
    scene.components.push_back({ kHumanoidDemoPuppetHandName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayerBullet) });
    const int32_t avatarID = assets.puppetAvatar->GetInstanceID();
    const auto controllerSetUp = GameAnimatorSetUp(assets.puppetAnimator.controller, Animator::kCullingAlwaysAnimate);
    // Same steps as FigureAnimator, but with the puppet's own controller, whose clip moves a
    // position and no muscles.
    scene.components.push_back({ kHumanoidDemoPuppetName, &TypeRecords::Animator, [avatarID, controllerSetUp](Object& component) {
                                    Animator& animator = static_cast<Animator&>(component);
                                    animator.m_Avatar = PPtr<Avatar>(avatarID);
                                    animator.m_HasTransformHierarchy = false;
                                    return controllerSetUp(component);
                                } });
    scene.assets.push_back(assets.puppetAvatar);
    scene.assets.insert(scene.assets.end(), assets.puppetAnimator.assets.begin(), assets.puppetAnimator.assets.end());
}
}

ScriptedLevel HumanoidDemoScene()
{
    using namespace HumanoidDemoParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    std::shared_ptr<HumanoidAssets> assets = MakeHumanoidAssets();
    // If either bundle is missing, the scene is still returned, without the three figures, and the
    // fill step below reports the failure by returning false.
    if (visuals && assets)
    {
        AddFigure(scene, *visuals, *assets);
        AddPuppet(scene, *visuals, *assets);
        AddTwin(scene, *visuals, *assets);
    }
    // Capturing both shared pointers by value keeps the assets alive after this function returns.
    // Capturing less would leave the component callbacks with dangling pointers.
    scene.fill = [visuals, assets](const ScriptedLevelContents& contents) {
        // The tests run left to right and stop at the first failure, so the null checks come
        // first. The puppet has no part here because it has no behaviour to fill.
        return visuals && assets && SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag) &&
            FillReach(contents, kHumanoidDemoFigureName, kHumanoidDemoTargetName) && FillReach(contents, kHumanoidDemoTwinName, kHumanoidDemoTwinTargetName);
    };
    return scene;
}
