// The camera's stored form, settings checks, matrix cache, conversions and
// rendering-path choice.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Checks cameras at two levels. Loose cameras, produced without a game object, serve the tests of
// defaults, stored fields and settings, and each must be destroyed by the test that made it. Tests
// of matrices, conversions, references and rendering paths use the CameraTest fixture instead,
// since they need a transform, a game object or a screen of known size; the fixture destroys its
// own cameras. Several tests run a table or a loop of cases with a trace naming the case, so a
// failure points to its row.
Camera* MakeLooseCamera()
{
    Camera* camera = ProduceForTest<Camera>();
    camera->Reset();
    return camera;
}

// Sets fields a fresh camera does not have, through the stored form's
// members the tests may reach.
void PoseStoredFields(Camera& camera)
{
    // The values differ from the defaults checked in ConstructorAndResetDefaults, for example far
    // 250 against 1000 and field of view 45 against 60, so a field that a reader skips shows up as
    // a mismatch.
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNear(0.5f);
    camera.SetFar(250.0f);
    camera.SetFov(45.0f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(7.5f);
    camera.SetDepth(3.0f);
    camera.SetCullingMask(0x00F0F00Fu);
    camera.SetRenderingPath(kRenderPathDeferred);
}

// Covers the state after construction followed by Reset, so a default may come from either step.
TEST(CameraStored, ConstructorAndResetDefaults)
{
    Camera* camera = MakeLooseCamera();
    EXPECT_EQ(0xFFFFFFFFu, camera->GetCullingMask());
    EXPECT_TRUE(camera->GetOcclusionCulling());
    EXPECT_EQ(10.0f, camera->GetStereoConvergence());
    EXPECT_EQ(0.022f, camera->GetStereoSeparation());
    EXPECT_EQ(uint32_t(kCameraClearSkybox), camera->GetClearFlags());
    // The color channels are bytes over 255: 49 / 255 is about 0.19215687 and 121 / 255 about
    // 0.4745098.
    EXPECT_FLOAT_EQ(0.19215687f, camera->GetBackgroundColor().r);
    EXPECT_FLOAT_EQ(0.4745098f, camera->GetBackgroundColor().b);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 1.0f, 1.0f), camera->GetNormalizedViewportRect());
    EXPECT_EQ(0.3f, camera->GetNear());
    EXPECT_EQ(1000.0f, camera->GetFar());
    EXPECT_EQ(60.0f, camera->GetFov());
    EXPECT_EQ(5.0f, camera->GetOrthographicSize());
    // -1 stands for no path of the camera's own; RenderingPathChoice shows the graphics tier
    // deciding then.
    EXPECT_EQ(-1, camera->GetStoredRenderingPath());
    EXPECT_EQ(3, camera->GetTargetEye());
    EXPECT_TRUE(camera->GetHDR());
    EXPECT_TRUE(camera->GetAllowMSAA());
    // Nothing has been computed yet, so the first read of the projection has to build it.
    EXPECT_TRUE(camera->IsMatrixDirty(kCameraProjection));
    DestroySingleObject(camera);
}

TEST(CameraStored, TheArrayOfAllCamerasIsKeptOnTheMainThread)
{
    // Held by reference, so the later checks see cameras come and go without fetching the array
    // again.
    const dynamic_array<Camera*>& all = Camera::GetAllCameras();
    Camera* first = MakeLooseCamera();
    // A camera produced off the main thread is not in the array yet, which is why the last entry
    // is still the first camera. It joins when AwakeAfterLoad runs.
    Camera* loaded = static_cast<Camera*>(Object::Produce(Camera::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectFromNonMainThread));
    EXPECT_EQ(first, all.back());
    loaded->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(loaded, all.back());
    // Taken while both cameras are listed. Destroying the first must remove exactly one entry, and
    // the loaded camera must survive the removal.
    const size_t count = all.size();
    DestroySingleObject(first);
    EXPECT_EQ(count - 1, all.size());
    EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), first));
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), loaded));
    DestroySingleObject(loaded);
}

// Reads the posed camera back through each kind of reader, then checks the names and order of the
// stored fields, including those that PoseStoredFields leaves alone.
TEST(CameraStored, EveryKindReadsEveryFieldInOrder)
{
    Camera* source = MakeLooseCamera();
    PoseStoredFields(*source);
    // Hands each check a new camera and destroys it afterwards, so no reader can pass on values
    // left by the one before it.
    const std::function<void(const std::function<void(Camera&)>&)> fresh = [](const auto& check) {
        Camera* target = MakeLooseCamera();
        check(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<Camera>(*source, fresh, [](Camera& read) {
        EXPECT_EQ(uint32_t(kCameraClearSolidColor), read.GetClearFlags());
        EXPECT_EQ(0.75f, read.GetBackgroundColor().b);
        EXPECT_EQ(Rectf(0.1f, 0.2f, 0.3f, 0.4f), read.GetNormalizedViewportRect());
        EXPECT_EQ(0.5f, read.GetNear());
        EXPECT_EQ(250.0f, read.GetFar());
        EXPECT_EQ(45.0f, read.GetFov());
        EXPECT_TRUE(read.GetOrthographic());
        EXPECT_EQ(7.5f, read.GetOrthographicSize());
        EXPECT_EQ(3.0f, read.GetDepth());
        EXPECT_EQ(0x00F0F00Fu, read.GetCullingMask());
        EXPECT_EQ(int32_t(kRenderPathDeferred), read.GetStoredRenderingPath());
    });
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    const TypeTreeIterator root = tree.Root();
    // The version and the exact spelling of the names, spaces included, are part of the stored
    // form. Renaming or moving a field changes how existing data is matched.
    EXPECT_EQ(2, root.GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_Enabled", "m_ClearFlags", "m_BackGroundColor", "m_NormalizedViewPortRect",
                  "near clip plane", "far clip plane", "field of view", "orthographic", "orthographic size", "m_Depth", "m_CullingMask",
                  "m_RenderingPath", "m_TargetTexture", "m_TargetDisplay", "m_TargetEye", "m_HDR", "m_AllowMSAA", "m_ForceIntoRT",
                  "m_OcclusionCulling", "m_StereoConvergence", "m_StereoSeparation", "m_StereoMirrorMode" }),
        TypeTreeChildNames(root));
    DestroySingleObject(source);
}

// Data is written in the current form and only its description is altered: the bytes stay the same
// while the type tree gives the field its former name. The safe reader must then find the field
// through that name.
TEST(CameraStored, OldNameOfOrthographicIsRead)
{
    Camera* source = MakeLooseCamera();
    source->SetOrthographic(true);
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*source, written, 0);
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    for (TypeTreeNode& node : tree.m_Nodes)
    {
        // Names are held as offsets into the tree's strings, so the new name is interned and the
        // node pointed at it.
        if (std::string(tree.GetString(node.m_FieldNameOffset)) == "orthographic")
            node.m_FieldNameOffset = tree.InternString("is ortho graphic");
    }
    // A new camera, so the true value checked below has to come from the data and not from the
    // source object.
    Camera* read = MakeLooseCamera();
    SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
    EXPECT_TRUE(read->GetOrthographic());
    DestroySingleObject(read);
    DestroySingleObject(source);
}

// Records every reference the remapper hands over.
class CameraReferenceRecorder : public GenerateIDFunctor
{
public:
    // Returning the ID unchanged leaves the camera's references as they were, so the recorder only
    // observes.
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> seen;
};

TEST_F(CameraTest, RemappingVisitsTheGameObjectAndTheTargetTextureOnly)
{
    Camera& camera = AddCamera();
    CameraReferenceRecorder recorder;
    PPtrRemapper remapper(0, false);
    remapper.SetGenerateIDFunctor(&recorder);
    camera.SerializeRemapPPtrs(remapper);
    // The camera has no target texture, and the empty reference is still visited, as ID 0. The
    // order follows the stored fields: game object first, target texture later.
    EXPECT_EQ((std::vector<int32_t>{ camera.GetGameObject()->GetInstanceID(), 0 }), recorder.seen);
}

// Each row checks validity, runs CheckConsistency and checks again. Clip planes and path are
// repaired, while a bad viewport is left alone and stays invalid.
TEST(CameraSettings, ConsistencyAndValidity)
{
    // Path 7 is brought down to 3 and -5 up to -1. A near plane of 0 becomes 0.01 in perspective
    // but is accepted in orthographic. Far equal to near at 5 is pushed out to 5.01. The rectangle
    // at x = -1 with width 1 ends at 0, so it only touches the screen's edge and does not count as
    // visible.
    const struct
    {
        const char* name;
        bool orthographic;
        float nearClip, farClip;
        Rectf viewport;
        int32_t path;
        bool validBefore;
        float nearAfter, farAfter;
        int32_t pathAfter;
        bool validAfter;
    } rows[] = {
        { "defaults", false, 0.3f, 1000.0f, Rectf(0, 0, 1, 1), -1, true, 0.3f, 1000.0f, -1, true },
        { "path above", false, 0.3f, 1000.0f, Rectf(0, 0, 1, 1), 7, true, 0.3f, 1000.0f, 3, true },
        { "path below", false, 0.3f, 1000.0f, Rectf(0, 0, 1, 1), -5, true, 0.3f, 1000.0f, -1, true },
        { "perspective near 0", false, 0.0f, 1000.0f, Rectf(0, 0, 1, 1), 1, false, 0.01f, 1000.0f, 1, true },
        { "orthographic near 0", true, 0.0f, 1000.0f, Rectf(0, 0, 1, 1), 1, true, 0.0f, 1000.0f, 1, true },
        { "far = near", false, 5.0f, 5.0f, Rectf(0, 0, 1, 1), 1, false, 5.0f, 5.01f, 1, true },
        { "zero width", false, 0.3f, 1000.0f, Rectf(0, 0, 0, 1), 1, false, 0.3f, 1000.0f, 1, false },
        { "left of the screen", false, 0.3f, 1000.0f, Rectf(-1, 0, 1, 1), 1, false, 0.3f, 1000.0f, 1, false },
        { "above the screen", false, 0.3f, 1000.0f, Rectf(0, 1, 1, 1), 1, false, 0.3f, 1000.0f, 1, false },
        { "tiny", false, 0.3f, 1000.0f, Rectf(0, 0, 1e-7f, 1e-7f), 1, false, 0.3f, 1000.0f, 1, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Opened before the camera exists, so the whole row is covered: neither an invalid setting
        // nor its repair may log anything.
        LogCapture log;
        Camera* camera = MakeLooseCamera();
        camera->SetOrthographic(row.orthographic);
        camera->SetNear(row.nearClip);
        camera->SetFar(row.farClip);
        camera->SetNormalizedViewportRect(row.viewport);
        camera->SetRenderingPath(row.path);
        // Must come before CheckConsistency, which would already have repaired the planes.
        EXPECT_EQ(row.validBefore, camera->IsValidToRender());
        camera->CheckConsistency();
        EXPECT_FLOAT_EQ(row.nearAfter, camera->GetNear());
        EXPECT_FLOAT_EQ(row.farAfter, camera->GetFar());
        EXPECT_EQ(row.pathAfter, camera->GetStoredRenderingPath());
        EXPECT_EQ(row.validAfter, camera->IsValidToRender());
        EXPECT_TRUE(log.GetMessages().empty());
        DestroySingleObject(camera);
    }
}

// A move of the transform must not cost a rebuild of the projections, which do not depend on the
// pose.
TEST_F(CameraTest, TransformMoveDirtiesTheViewMatricesOnly)
{
    Camera& camera = AddCamera(0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    // The reads here and below fill the cache first. Without them the matrices would be dirty from
    // the start and the checks after the move would prove nothing.
    camera.GetWorldToClipMatrix();
    Matrix4x4f unused;
    camera.GetNonJitteredProjectionMatrix(unused, camera.GetNear());
    camera.GetGameObject()->FindTransform()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(camera.IsMatrixDirty(kCameraWorldToCamera));
    EXPECT_TRUE(camera.IsMatrixDirty(kCameraWorldToClip));
    EXPECT_FALSE(camera.IsMatrixDirty(kCameraProjection));
    EXPECT_FALSE(camera.IsMatrixDirty(kCameraNonJitteredProjection));
    // World-to-camera is the mirrored world-to-local: the camera looks down
    // -z, so a point 4 ahead along the transform's z has camera z -4.
    EXPECT_NEAR(-4.0f, camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(4.0f, 5.0f, 10.0f)).z, 1e-5f);
}

// Follows an explicit projection through setting, saving, replacing and restoring, and checks
// where the near and far planes are taken from at each stage.
TEST_F(CameraTest, ExplicitProjectionsAndSavedState)
{
    Camera& camera = AddCamera();
    camera.SetNear(1.0f);
    camera.SetFar(9.0f);
    Matrix4x4f oblique;
    oblique.SetPerspective(50.0f, 1.5f, 0.5f, 50.0f);
    // An extra term in the third row tilts the clip planes, so they are no longer square to the
    // view axis.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_FALSE(camera.IsProjectionImplicit());
    EXPECT_TRUE(camera.IsNonJitteredProjectionImplicit());

    CameraMatrixState saved;
    // Saved while the projection is explicit and the non-jittered one still implicit; both facts
    // have to come back on restore.
    camera.SaveMatrixState(saved);
    Matrix4x4f plain;
    plain.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 1.0f, 9.0f);
    camera.SetProjectionMatrix(plain);
    // This time the non-jittered projection turns explicit as well and equals the matrix just set.
    EXPECT_FALSE(camera.IsNonJitteredProjectionImplicit());
    Matrix4x4f nonJittered;
    camera.GetNonJitteredProjectionMatrix(nonJittered, 1.0f);
    EXPECT_TRUE(CompareApproximately(plain, nonJittered, 1e-6f));
    // An explicit matrix stands for its own planes.
    Matrix4x4f other;
    // Planes 2 and 20 differ from the stored 1 and 9, so the results below can only come from the
    // matrix.
    other.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 2.0f, 20.0f);
    camera.SetProjectionMatrix(other);
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-5f);
    EXPECT_NEAR(20.0f, camera.GetProjectionFar(), 1e-4f);

    camera.RestoreMatrixState(saved);
    // Tolerance 0: the saved matrix comes back unchanged, not rebuilt from settings.
    EXPECT_TRUE(CompareApproximately(oblique, camera.GetProjectionMatrix(), 0.0f));
    EXPECT_TRUE(camera.IsNonJitteredProjectionImplicit());
    // Restoring marks all four matrices dirty. The read of the explicit projection just above does
    // not clear its flag.
    for (CameraMatrixKind kind : { kCameraWorldToCamera, kCameraProjection, kCameraWorldToClip, kCameraNonJitteredProjection })
        EXPECT_TRUE(camera.IsMatrixDirty(kind));
    // Skewed: the stored planes.
    EXPECT_EQ(camera.GetNear(), camera.GetProjectionNear());

    // A plane without a normal keeps the stored planes.
    Matrix4x4f flat = Matrix4x4f::identity;
    // With this entry 0, clip z is 0 for every point and w is 1, so the near plane's equation w +
    // z = 0 reads 1 = 0 and has no direction to take a distance along.
    flat.Get(2, 2) = 0.0f;
    camera.SetProjectionMatrix(flat);
    EXPECT_EQ(camera.GetNear(), camera.GetProjectionNear());
    EXPECT_EQ(camera.GetFar(), camera.GetProjectionFar());
}

// Sends points from screen to world and back, in both projection modes, with a rotated camera and
// a viewport that covers only part of the screen.
TEST_F(CameraTest, ConversionsOfAPosedCamera)
{
    // Turning about all three axes keeps a swapped axis or sign from cancelling out.
    const Quaternionf rotation = EulerToQuaternion(Vector3f(0.3f, -0.6f, 0.1f), RotationOrder(4));
    for (bool orthographic : { false, true })
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = AddCamera(0.0f, Vector3f(1.0f, 2.0f, -3.0f), rotation);
        camera.SetOrthographic(orthographic);
        camera.SetFar(100.0f);
        camera.SetNormalizedViewportRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f));
        const RectInt viewport = camera.GetScreenViewportRectInt();
        // On the 1136 x 640 screen, x is 0.25 * 1136 = 284, the width 0.5 * 1136 = 568 and the
        // height 0.5 * 640 = 320. The aspect follows the viewport, not the screen.
        EXPECT_EQ(284, viewport.x);
        EXPECT_EQ(568, viewport.width);
        EXPECT_FLOAT_EQ(568.0f / 320.0f, camera.GetAspect());
        // The viewport spans x 284 to 852 and y 160 to 480, so these points lie near its lower
        // left corner, at its center and near its upper right corner, at three different depths.
        for (const Vector3f& screen : { Vector3f(300.0f, 200.0f, 5.0f), Vector3f(568.0f, 320.0f, 20.0f), Vector3f(800.0f, 470.0f, 1.0f) })
        {
            bool ok = false;
            const Vector3f world = camera.ScreenToWorldPoint(screen, &ok);
            EXPECT_TRUE(ok);
            const Vector3f back = camera.WorldToScreenPoint(world, &ok);
            EXPECT_TRUE(ok);
            // Pixel coordinates in the hundreds hold about 6e-5 in a float:
            // a thousandth of a pixel is a few rounding steps.
            EXPECT_NEAR(screen.x, back.x, 1e-3f);
            EXPECT_NEAR(screen.y, back.y, 1e-3f);
            EXPECT_NEAR(screen.z, back.z, 1e-4f);
            // The ray ignores z.
            const CameraRay ray = camera.ScreenPointToRay(screen);
            const CameraRay other = camera.ScreenPointToRay(Vector3f(screen.x, screen.y, 77.0f));
            EXPECT_NEAR(0.0f, Magnitude(ray.origin - other.origin), 1e-5f);
            EXPECT_NEAR(0.0f, Magnitude(ray.direction - other.direction), 1e-6f);
            // The ray passes through the unprojected point.
            const Vector3f toWorld = world - ray.origin;
            // Subtracting the part of toWorld along the ray leaves its sideways distance from the
            // ray, which must be near 0. This relies on a direction of unit length.
            EXPECT_NEAR(0.0f, Magnitude(toWorld - ray.direction * Dot(toWorld, ray.direction)), 1e-3f);
        }
        // The same round trip in viewport units, where 0.5, 0.5 is the center and z is still a
        // distance of 10.
        const Vector3f viewport01 = camera.WorldToViewportPoint(camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 10.0f)));
        EXPECT_NEAR(0.5f, viewport01.x, 1e-4f);
        EXPECT_NEAR(10.0f, viewport01.z, 1e-3f);
    }
}

// Conversions without a proper answer must return a fixed result and report failure where they
// have a flag for it.
TEST_F(CameraTest, DegenerateConversions)
{
    Camera& camera = AddCamera(0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    // Starts as true, so the false checked below must have been written by the call.
    bool ok = true;
    // A point on the camera plane has w = 0.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), camera.WorldToScreenPoint(Vector3f(5.0f, 2.0f, 3.0f), &ok));
    EXPECT_FALSE(ok);
    Matrix4x4f singular;
    camera.SetProjectionMatrix(singular);
    const CameraRay ray = camera.ScreenPointToRay(Vector3f(100.0f, 100.0f, 0.0f));
    // The ray falls back to the camera's position and its forward axis, which is +z because the
    // camera is not rotated.
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), ray.origin);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), ray.direction);
}

// A stored path of 0 or more is taken over the tier's, then checked against the device and the
// projection. Paths 2 and 3 drop to 1 when they cannot be used, never to each other, even where
// the other one is supported.
TEST_F(CameraTest, RenderingPathChoice)
{
    ScopedGlobalManager<GraphicsSettings> settings(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
    // In the rows with a stored path of 0 or 1 the tier asks for 3 and is ignored. Only the last
    // two rows, with -1 stored, let the tier decide, and its choice needs device support just the
    // same.
    const struct
    {
        const char* name;
        int32_t stored;
        int32_t tierPath;
        bool orthographic;
        bool oblique;
        bool legacyDeferred;
        bool deferred;
        int32_t expected;
    } rows[] = {
        { "0 as is", 0, 3, false, false, true, true, 0 },
        { "1 as is", 1, 3, false, false, true, true, 1 },
        { "2 with support", 2, 0, false, false, true, false, 2 },
        { "2 without support", 2, 0, false, false, false, true, 1 },
        { "3 with support", 3, 0, false, false, false, true, 3 },
        { "3 without support", 3, 0, false, false, true, false, 1 },
        { "3 orthographic", 3, 0, true, false, true, true, 1 },
        { "2 oblique", 2, 0, false, true, true, true, 1 },
        { "tier's deferred", -1, 3, false, false, true, true, 3 },
        { "tier's deferred unsupported", -1, 3, false, false, true, false, 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ScopedGraphicsCaps caps;
        // The tier index counts from 0, so 1 selects the Tier2 settings filled in below.
        caps->activeTier = 1;
        caps->hasPrePass = row.legacyDeferred;
        caps->hasDeferredShading = row.deferred;
        settings->m_TierSettings_Tier2.renderingPath = row.tierPath;
        Camera& camera = AddCamera();
        camera.SetRenderingPath(row.stored);
        camera.SetOrthographic(row.orthographic);
        if (row.oblique)
        {
            // Starts from the camera's own projection and skews one entry, so the tilt is the only
            // thing that differs from a usable deferred setup.
            Matrix4x4f projection = camera.GetProjectionMatrix();
            projection.Get(2, 1) = 0.5f;
            camera.SetProjectionMatrix(projection);
        }
        EXPECT_EQ(row.expected, camera.GetRenderingPath());
    }
}
}
