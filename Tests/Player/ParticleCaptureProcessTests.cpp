// Particle systems in the player's own frames, over a black orthographic
// view, drawn with the sprite shader: one particle flying right leaves its
// trail along the path behind it and none ahead (none at all without the
// trails' material slot); particles emitted from the two triangles of a
// mesh renderer on another object, of areas 3 : 1, lie only on them where
// the renderer is, about three quarters on the larger; particles shot at a wall of the 3D world never show beyond its
// near face (without the collision module they do).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Tests/Player/LitSceneParts.h"

namespace
{
constexpr float kParticleViewSize = 2.0f;
// About two thirds of a second at the test build's 30 frames a second.
constexpr int32_t kParticleCapturedFrame = 20;

constexpr float kTrailStartX = -1.5f;
constexpr float kTrailSpeed = 2.0f;
constexpr float kTrailRowY = 0.5f;

// The mesh's triangles: the larger (area 1.5) left of the origin, the
// smaller (area 0.5) right of it.
const Vector3f kLargeTriangle[3] = { Vector3f(-1.5f, -1.0f, 0), Vector3f(0.0f, -1.0f, 0), Vector3f(-1.5f, 1.0f, 0) };
const Vector3f kSmallTriangle[3] = { Vector3f(0.5f, -1.0f, 0), Vector3f(1.5f, -1.0f, 0), Vector3f(0.5f, 0.0f, 0) };
constexpr uint32_t kMeshShapeParticles = 400;
// The mesh renderer stands apart from the system: its particles are placed
// on the renderer's triangles where the renderer is.
const Vector3f kMeshSourcePosition(0.3f, 0.4f, 0.0f);

// The wall's centre and thickness, ahead of the shot's emitter.
constexpr float kCaptureWallX = 0.5f;
constexpr float kCaptureWallThickness = 0.2f;
constexpr float kCaptureShotSize = 0.1f;

// A world-space system that plays once on awake, its particles living five
// seconds without speed or shape, born all at once, count at a time.
ParticleSystemModules& BurstSystem(Object& object, uint32_t count, float size, const ColorRGBAf& colour)
{
    ParticleSystem& system = static_cast<ParticleSystem&>(object);
    ParticleSystemMainSettings& settings = system.GetSettings();
    settings.looping = false;
    settings.playOnAwake = true;
    settings.lengthInSec = 5.0f;
    settings.autoRandomSeed = false;
    settings.randomSeed = 5;
    settings.moveWithTransform = kParticleSimulationWorld;
    ParticleSystemModules& m = system.GetModules();
    m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 5.0f);
    m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.initial.startSize.Reset(MinMaxCurve::ModeConstant, size);
    m.initial.startColor.maxColor = colour;
    m.shape.SetEnabled(false);
    m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.emission.m_BurstCount = 1;
    m.emission.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, count, count, 1u, 0.01f };
    return m;
}

// One green particle flying +x, its trail's points living a fifth of its
// life, 0.1 wide whatever the particle's size.
bool SetUpTrailedParticle(Object& object)
{
    ParticleSystemModules& m = BurstSystem(object, 1, 0.1f, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    m.velocity.SetEnabled(true);
    m.velocity.inWorldSpace = true;
    m.velocity.x.Reset(MinMaxCurve::ModeConstant, kTrailSpeed);
    m.velocity.y.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.velocity.z.Reset(MinMaxCurve::ModeConstant, 0.0f);
    TrailModule& trail = m.trail;
    trail.SetEnabled(true);
    trail.lifetime.Reset(MinMaxCurve::ModeConstant, 0.2f);
    trail.minVertexDistance = 0.02f;
    trail.sizeAffectsWidth = false;
    trail.widthOverTrail.Reset(MinMaxCurve::ModeConstant, 0.1f);
    return true;
}

// White specks placed over the surface of the sibling mesh renderer's
// triangles (the reference is set once the objects exist).
bool SetUpMeshShapedParticles(Object& object)
{
    ParticleSystemModules& m = BurstSystem(object, kMeshShapeParticles, 0.03f, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m.shape.SetEnabled(true);
    m.shape.type = kShapeMeshRenderer;
    m.shape.placementMode = 2;
    return true;
}

// Green particles fired along the emitter's z (the view's +x, the effect
// turned a quarter turn) at 6 units a second, 30 a second, bouncing off the
// 3D world with the muzzle flash's bounce and dampening, when colliding.
std::function<bool(Object&)> WallShotSetUp(bool colliding)
{
    return [colliding](Object& object) {
        ParticleSystemModules& m = BurstSystem(object, 1, kCaptureShotSize, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        static_cast<ParticleSystem&>(object).GetSettings().looping = true;
        m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 6.0f);
        m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 1.0f);
        m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 30.0f);
        CollisionModule& collision = m.collision;
        collision.SetEnabled(colliding);
        collision.type = kParticleCollisionWorld;
        collision.collisionMode = kParticleCollision3D;
        collision.m_Bounce.Reset(MinMaxCurve::ModeConstant, 0.6f);
        collision.m_Dampen.Reset(MinMaxCurve::ModeConstant, 0.3f);
        // The flash's medium quality: a budget covering the stream queries
        // every particle each frame, four cells ahead.
        collision.quality = 1;
        collision.voxelSize = 0.25f;
        return true;
    };
}

Mesh* MakeTwoTriangles(SampleObjects& objects)
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName("TwoTriangles");
    const Vector3f positions[6] = { kLargeTriangle[0], kLargeTriangle[1], kLargeTriangle[2], kSmallTriangle[0], kSmallTriangle[1], kSmallTriangle[2] };
    const uint16_t triangles[6] = { 0, 2, 1, 3, 5, 4 };
    mesh->SetVertices(positions, 6);
    mesh->SetSubMeshCount(1, false);
    return mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles) ? mesh : nullptr;
}

// The scene of the view and the object with the system set up by
// configure, drawn with the sprite shader in slots material slots, set up
// further by more; the frame captured.
CapturedFrame CaptureParticles(const char* name, const Vector3f& at, const std::function<bool(Object&)>& configure, int32_t slots,
    const std::function<bool(ScriptedLevel&, SampleObjects&)>& more = nullptr)
{
    auto objects = std::make_shared<SampleObjects>();
    auto builtins = std::make_shared<SampleBuiltinReferences>();
    if (!MakeSampleBuiltinReferences(*objects, *builtins) || builtins->spriteShader == nullptr)
        return CapturedFrame();
    Material* material = static_cast<Material*>(objects->Keep(Material::CreateMaterial(builtins->spriteShader, 0)));
    if (material == nullptr)
        return CapturedFrame();
    ScriptedLevel level;
    level.assets = { material };
    level.addForeignObjects = [builtins](SerializedFileWriter& writer) { AddBuiltinReferencesAsForeignObjects(writer, *builtins); };
    AddBlackOrthographicView(level, kParticleViewSize);
    level.objects.push_back({ "Effect", nullptr, true, at });
    if (more && !more(level, *objects))
        return CapturedFrame();
    level.components.push_back({ "Effect", &TypeRecords::ParticleSystem, configure });
    const int32_t id = material->GetInstanceID();
    level.components.push_back({ "Effect", &TypeRecords::ParticleSystemRenderer, [id, slots](Object& component) {
                                    ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(component);
                                    renderer.SetMaterialCount(slots);
                                    for (int32_t slot = 0; slot < slots; ++slot)
                                        renderer.SetMaterial(PPtr<Material>(id), slot);
                                    return true;
                                } });
    ScriptedBuild build;
    build.scenes.push_back(level);
    return RunAndCaptureFrame(build, name, kParticleCapturedFrame);
}

// The world point the pixel shows, and the pixel a world point falls in.
float PixelsPerUnit(const CapturedFrame& frame)
{
    return float(frame.height) / (2.0f * kParticleViewSize);
}

const uint8_t* PixelOf(const CapturedFrame& frame, float x, float y)
{
    return frame.At(int32_t(float(frame.width) * 0.5f + x * PixelsPerUnit(frame)), int32_t(float(frame.height) * 0.5f + y * PixelsPerUnit(frame)));
}

// How far the point lies outside the triangle (0 inside), in units.
float DistanceOutside(const Vector3f (&t)[3], float x, float y)
{
    float outside = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const Vector3f& a = t[k];
        const Vector3f& b = t[(k + 1) % 3];
        const Vector3f& c = t[(k + 2) % 3];
        // The edge's outward normal is the one away from the third corner.
        float nx = b.y - a.y, ny = a.x - b.x;
        const float length = std::sqrt(nx * nx + ny * ny);
        nx /= length, ny /= length;
        if (nx * (c.x - a.x) + ny * (c.y - a.y) > 0.0f)
            nx = -nx, ny = -ny;
        outside = std::max(outside, nx * (x - a.x) + ny * (y - a.y));
    }
    return outside;
}
}

TEST(ParticleCaptureProcess, ATrailLiesAlongThePathBehindItsParticleAndNoneAhead)
{
    // Where the particle is, give or take a frame.
    const float head = kTrailStartX + kTrailSpeed * float(kParticleCapturedFrame) / 30.0f;
    const float behind[] = { head - 0.3f, head - 0.6f, head - 0.9f };
    const float ahead[] = { head + 0.3f, head + 0.6f, head + 1.0f };
    const Vector3f start(kTrailStartX, kTrailRowY, 0);
    const CapturedFrame frame = CaptureParticles("trail", start, &SetUpTrailedParticle, 2);
    ASSERT_FALSE(frame.pixels.empty());
    for (float x : behind)
    {
        const uint8_t* pixel = PixelOf(frame, x, kTrailRowY);
        ASSERT_NE(nullptr, pixel);
        EXPECT_TRUE(pixel[1] > 200 && pixel[0] < 40 && pixel[2] < 40) << "behind at " << x << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
    }
    for (float x : ahead)
    {
        const uint8_t* pixel = PixelOf(frame, x, kTrailRowY);
        ASSERT_NE(nullptr, pixel);
        EXPECT_LT(int(pixel[1]), 20) << "ahead at " << x;
    }
    // The trails' slot draws them: without it the path is dark.
    const CapturedFrame untrailed = CaptureParticles("no-trail", start, &SetUpTrailedParticle, 1);
    ASSERT_FALSE(untrailed.pixels.empty());
    for (float x : behind)
    {
        const uint8_t* pixel = PixelOf(untrailed, x, kTrailRowY);
        ASSERT_NE(nullptr, pixel);
        EXPECT_LT(int(pixel[1]), 20) << "no trail at " << x;
    }
}

TEST(ParticleCaptureProcess, MeshRendererShapedParticlesLieOnItsTrianglesByArea)
{
    // The mesh renderer, on an object of its own, draws nothing itself: it
    // has no material.
    const auto withMesh = [](ScriptedLevel& level, SampleObjects& objects) {
        Mesh* mesh = MakeTwoTriangles(objects);
        if (mesh == nullptr)
            return false;
        level.assets.push_back(mesh);
        level.objects.push_back({ "Source", nullptr, true, kMeshSourcePosition });
        level.components.push_back(SquareMesh("Source", mesh));
        level.components.push_back({ "Source", &TypeRecords::MeshRenderer, nullptr });
        level.fill = [](const ScriptedLevelContents& contents) {
            GameObject* effect = contents.FindGameObject("Effect");
            GameObject* source = contents.FindGameObject("Source");
            if (effect == nullptr || source == nullptr)
                return false;
            ParticleSystem* system = static_cast<ParticleSystem*>(effect->FindComponentOfType(&TypeRecords::ParticleSystem));
            Object* renderer = source->FindComponentOfType(&TypeRecords::MeshRenderer);
            if (system == nullptr || renderer == nullptr)
                return false;
            system->GetModules().shape.m_MeshRenderer = PPtr<MeshRenderer>(renderer->GetInstanceID());
            return true;
        };
        return true;
    };
    const CapturedFrame frame = CaptureParticles("mesh-shape", Vector3f(), &SetUpMeshShapedParticles, 1, withMesh);
    ASSERT_FALSE(frame.pixels.empty());
    // A speck covers its centre's pixel and its neighbours: a lit pixel
    // lies within that reach of a triangle.
    const float reach = 0.03f + 2.0f / PixelsPerUnit(frame);
    int64_t large = 0, small = 0, outside = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const uint8_t* pixel = frame.At(x, y);
            if (pixel[0] < 128)
                continue;
            // In the source's space.
            const float wx = (float(x) + 0.5f - float(frame.width) * 0.5f) / PixelsPerUnit(frame) - kMeshSourcePosition.x;
            const float wy = (float(y) + 0.5f - float(frame.height) * 0.5f) / PixelsPerUnit(frame) - kMeshSourcePosition.y;
            if (DistanceOutside(kLargeTriangle, wx, wy) <= reach)
                ++large;
            else if (DistanceOutside(kSmallTriangle, wx, wy) <= reach)
                ++small;
            else
                ++outside;
        }
    EXPECT_EQ(0, outside);
    ASSERT_GT(large + small, 200);
    const double share = double(large) / double(large + small);
    EXPECT_NEAR(0.75, share, 0.08) << large << " on the larger, " << small << " on the smaller";
}

TEST(ParticleCaptureProcess, ParticlesShotAtAWallNeverShowBeyondItsNearFace)
{
    const auto withWall = [](ScriptedLevel& level, SampleObjects&) {
        level.objects.push_back({ "Wall", nullptr, true, Vector3f(kCaptureWallX, 0.0f, 0.0f) });
        level.components.push_back({ "Wall", &TypeRecords::BoxCollider, [](Object& component) {
                                        static_cast<BoxCollider&>(component).SetSize(Vector3f(kCaptureWallThickness, 2.0f, 2.0f));
                                        return true;
                                    } });
        level.fill = [](const ScriptedLevelContents& contents) {
            GameObject* effect = contents.FindGameObject("Effect");
            if (effect == nullptr)
                return false;
            effect->FindTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f), kRotationOrderZXY));
            return true;
        };
        return true;
    };
    // Green pixels on the emitter's side of the near face (with the shot's
    // radius and a pixel), and beyond it.
    const auto countSides = [](const CapturedFrame& frame, int64_t& before, int64_t& beyond) {
        const float nearFace = kCaptureWallX - kCaptureWallThickness / 2.0f + kCaptureShotSize / 2.0f + 1.0f / PixelsPerUnit(frame);
        before = beyond = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
                if (frame.At(x, y)[1] > 100)
                    ++((float(x) + 0.5f - float(frame.width) * 0.5f) / PixelsPerUnit(frame) > nearFace ? beyond : before);
    };
    const Vector3f emitter(-1.5f, 0.0f, 0.0f);
    const CapturedFrame frame = CaptureParticles("wall", emitter, WallShotSetUp(true), 1, withWall);
    ASSERT_FALSE(frame.pixels.empty());
    int64_t before = 0, beyond = 0;
    countSides(frame, before, beyond);
    EXPECT_GT(before, 20) << "the shot is seen";
    EXPECT_EQ(0, beyond);
    // Without collisions the same shot passes through the wall.
    const CapturedFrame passing = CaptureParticles("no-wall", emitter, WallShotSetUp(false), 1, withWall);
    ASSERT_FALSE(passing.pixels.empty());
    countSides(passing, before, beyond);
    EXPECT_GT(beyond, 20);
}
