// The canvas: driving screen-space RectTransforms, effective values of
// nested canvases, the root list's order, re-parenting, the setters' limits
// and the stored form.
#include <cmath>
#include <limits>
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/UI/UITestSupport.h"
#include "Tests/Support/LogSink.h"

namespace CanvasTests
{
    using UI::Canvas;

    // Fixture for the canvas tests, adding a camera helper and a copy of the root list to UITest.
    // The tests set stored values before SetActive(true), so that a canvas joins the manager with
    // its mode already chosen. The numbers expected below rest on a screen of 1024 x 768 pixels.
    class CanvasTest : public UITest
    {
    protected:
        // The field of view is set while the object is still being put together, so the camera is
        // complete when it becomes active. The reference stays valid as long as the game object
        // lives; one test destroys that object on purpose.
        Camera& AddCamera(float fov)
        {
            GameObject& gameObject = Add("Camera", { "Transform", "Camera" });
            Camera& camera = Get<Camera>(gameObject);
            camera.SetFov(fov);
            gameObject.SetActive(true);
            return camera;
        }

        // Returns a copy, so a result taken before SortRootCanvases keeps the old order, and whole
        // lists can be compared with one EXPECT_EQ.
        std::vector<Canvas*> Roots() const { return std::vector<Canvas*>(Manager().GetRootCanvases().begin(), Manager().GetRootCanvases().end()); }
    };

    TEST_F(CanvasTest, AnOverlayRootCoversTheScreenInScaleFactorPixels)
    {
        GameObject& gameObject = Add("Overlay", { "RectTransform", "Canvas" });
        RectTransform& rect = Get<RectTransform>(gameObject);
        // A place off the origin, with a depth of 5, shows that the canvas overwrites the
        // position: the expectations below want the screen's centre and a z of 0.
        rect.SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));
        Canvas& canvas = Get<Canvas>(gameObject);
        canvas.SetStoredRenderMode(UI::kCanvasOverlay);
        gameObject.SetActive(true);
        // No explicit update follows, so the rect has to be right after activation and this setter
        // alone.
        canvas.SetScaleFactor(2.0f);
        // Size and position share their numbers by chance. The size is the screen divided by the
        // scale factor, 1024 / 2 by 768 / 2, while the position is the screen's centre in pixels
        // and isn't divided.
        EXPECT_EQ(Vector2f(512.0f, 384.0f), rect.GetSizeDelta());
        EXPECT_EQ(Vector3f(512.0f, 384.0f, 0.0f), rect.GetPosition());
        EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), rect.GetLocalScale());
        EXPECT_EQ(Quaternionf(), rect.GetRotation());
        EXPECT_EQ(0.0f, rect.GetLocalPosition().z);
        EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetPivot());
    }

    TEST_F(CanvasTest, ACameraPlaneRootCoversTheViewAtItsPlaneDistance)
    {
        Camera& camera = AddCamera(60.0f);
        GameObject& gameObject = Add("Plane", { "RectTransform", "Canvas" });
        Canvas& canvas = Get<Canvas>(gameObject);
        canvas.SetStoredRenderMode(UI::kCanvasCameraPlane);
        canvas.SetWorldCamera(&camera);
        gameObject.SetActive(true);
        canvas.UpdateCanvasRectTransform(true);
        // The view's height at the plane distance, shared out over the screen's pixels: 2 * 100 *
        // tan(30 degrees) is about 115.47 units, and divided by 768 that gives a scale of about
        // 0.1504. The size delta stays in pixels, and the scale turns it into world units.
        const float expected = float(2.0 * 100.0 * std::tan(60.0 / 2.0 * 3.1415927 / 180.0) / 768.0);
        EXPECT_FLOAT_EQ(expected, RectOf(canvas).GetLocalScale().x);
        EXPECT_EQ(Vector2f(1024.0f, 768.0f), RectOf(canvas).GetSizeDelta());
        // In front of the camera, looking its way.
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 100.0f), RectOf(canvas).GetPosition());
        EXPECT_EQ(UI::kCanvasCameraPlane, canvas.GetRenderMode());
    }

    // A camera below its canvas would move with it: the canvas stays, but is
    // still sized and scaled.
    TEST_F(CanvasTest, ACameraPlaneRootAboveItsCameraIsNotMoved)
    {
        GameObject& gameObject = Add("Plane", { "RectTransform", "Canvas" });
        // A position that neither sizing nor centring would produce, so a canvas that was moved
        // after all is noticed below.
        gameObject.FindTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        GameObject& cameraObject = Add("Camera", { "Transform", "Camera" }, &gameObject);
        Camera& camera = Get<Camera>(cameraObject);
        camera.SetFov(60.0f);
        cameraObject.SetActive(true);
        Canvas& canvas = Get<Canvas>(gameObject);
        canvas.SetStoredRenderMode(UI::kCanvasCameraPlane);
        canvas.SetWorldCamera(&camera);
        gameObject.SetActive(true);
        canvas.UpdateCanvasRectTransform(true);
        EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), RectOf(canvas).GetPosition());
        EXPECT_EQ(Vector2f(1024.0f, 768.0f), RectOf(canvas).GetSizeDelta());
        // Only a change from 1 is checked, as proof that scaling still took place; the formula
        // itself is covered by the test above.
        EXPECT_NE(1.0f, RectOf(canvas).GetLocalScale().x);
    }

    TEST_F(CanvasTest, ACameraPlaneRootWithoutItsCameraActsAsOverlay)
    {
        Camera& camera = AddCamera(60.0f);
        Canvas& plane = AddCanvas("Plane", UI::kCanvasCameraPlane, nullptr, 0, &camera);
        Canvas& overlay = AddCanvas("Overlay", UI::kCanvasOverlay);
        // The camera goes while the canvas still names it. The effective mode then falls back to
        // Overlay, but the stored mode must survive, which is why the two getters are checked
        // apart.
        DestroyObjectImmediate(camera.GetGameObject());
        EXPECT_EQ(UI::kCanvasOverlay, plane.GetRenderMode());
        EXPECT_EQ(UI::kCanvasCameraPlane, plane.GetStoredRenderMode());
        // Sized as an Overlay root, and sorted among the Overlay roots.
        plane.UpdateCanvasRectTransform(true);
        EXPECT_EQ(Vector3f(512.0f, 384.0f, 0.0f), RectOf(plane).GetPosition());
        EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), RectOf(plane).GetLocalScale());
        Manager().SortRootCanvases();
        const std::vector<Canvas*> roots = Roots();
        ASSERT_EQ(2u, roots.size());
        // Both canvases have sorting order 0, so the lower instance ID comes first. The test
        // doesn't assume that IDs grow with creation and picks the expected canvas by comparing
        // them.
        EXPECT_EQ(plane.GetInstanceID() < overlay.GetInstanceID() ? &plane : &overlay, roots[0]);
    }

    TEST_F(CanvasTest, OverlayRootsJoinBySortingOrderAndResortByModeDistanceAndID)
    {
        Canvas& five = AddCanvas("Five", UI::kCanvasOverlay, nullptr, 5);
        Canvas& minusThree = AddCanvas("MinusThree", UI::kCanvasOverlay, nullptr, -3);
        Canvas& laterFive = AddCanvas("LaterFive", UI::kCanvasOverlay, nullptr, 5);
        // Joining places a canvas by its order: -3 goes ahead of the 5 already listed, and the
        // second 5 goes behind the first because equal orders keep their order of arrival until a
        // re-sort.
        EXPECT_EQ((std::vector<Canvas*>{ &minusThree, &five, &laterFive }), Roots());

        Camera& camera = AddCamera(60.0f);
        Canvas& world = AddCanvas("World", UI::kCanvasWorld);
        Canvas& nearPlane = AddCanvas("Near", UI::kCanvasCameraPlane, nullptr, 0, &camera);
        // Set after the canvas has joined the list, which leaves its place alone until
        // SortRootCanvases. The other plane keeps the default distance of 100.
        nearPlane.SetPlaneDistance(10.0f);
        Canvas& farPlane = AddCanvas("Far", UI::kCanvasCameraPlane, nullptr, 0, &camera);
        Canvas& firstWorld = AddCanvas("FirstWorld", UI::kCanvasWorld);
        // Between re-sorts the other modes are appended.
        EXPECT_EQ((std::vector<Canvas*>{ &minusThree, &five, &laterFive, &world, &nearPlane, &farPlane, &firstWorld }), Roots());
        Manager().SortRootCanvases();
        std::vector<Canvas*> roots = Roots();
        ASSERT_EQ(7u, roots.size());
        EXPECT_EQ(&minusThree, roots[0]);
        // Equal orders by instance ID after a re-sort.
        EXPECT_EQ(five.GetInstanceID() < laterFive.GetInstanceID() ? &five : &laterFive, roots[1]);
        // Places 0 to 2 belong to the Overlay roots, so the camera planes start at 3. The larger
        // distance comes first, 100 before 10, which puts the nearer plane later in the list.
        EXPECT_EQ(&farPlane, roots[3]);
        EXPECT_EQ(&nearPlane, roots[4]);
        Canvas* lowerWorld = world.GetInstanceID() < firstWorld.GetInstanceID() ? &world : &firstWorld;
        // World canvases come last, at places 5 and 6, here with equal sorting orders and
        // therefore by instance ID.
        EXPECT_EQ(lowerWorld, roots[5]);
        // An unlisted canvas's place is the list's length.
        GameObject& loose = Add("Loose", { "RectTransform", "Canvas" });
        // This canvas is never activated and so never joins the list. With seven roots at places 0
        // to 6 it gets 7, which a caller can tell from a real place only by comparing it with the
        // list's length.
        EXPECT_EQ(7, Manager().GetRenderOrder(Get<Canvas>(loose)));
        EXPECT_EQ(0, Manager().GetRenderOrder(minusThree));
    }

    TEST_F(CanvasTest, ANestedCanvasReportsItsRootsAndItsSortingRootsValues)
    {
        Camera& camera = AddCamera(60.0f);
        Canvas& root = AddCanvas("Root", UI::kCanvasCameraPlane, nullptr, 7, &camera);
        root.SetStoredTargetDisplay(2);
        root.SetScaleFactor(3.0f);
        root.SetReferencePixelsPerUnit(50.0f);
        // Stored as World, yet the checks below expect the root's mode: while a canvas is nested,
        // its own stored mode doesn't show through the effective getter.
        Canvas& nested = AddCanvas("Nested", UI::kCanvasWorld, root.GetGameObject());
        ASSERT_EQ(&root, nested.GetParentCanvas());
        EXPECT_EQ(UI::kCanvasCameraPlane, nested.GetRenderMode());
        EXPECT_EQ(3.0f, nested.GetScaleFactor());
        EXPECT_EQ(50.0f, nested.GetReferencePixelsPerUnit());
        EXPECT_EQ(2, nested.GetTargetDisplay());
        EXPECT_EQ(camera.GetInstanceID(), nested.GetWorldCameraID());
        EXPECT_EQ(7, nested.GetSortingOrder());
        // Not a sorting root: the order stays the root's.
        nested.SetSortingOrder(9);
        // The setter drops the value instead of keeping it for later: the stored order is still 0,
        // not 9, and the effective order is still the root's 7.
        EXPECT_EQ(0, nested.GetStoredSortingOrder());
        EXPECT_EQ(7, nested.GetSortingOrder());
        // Overriding sorting moves it to the root list with its own order.
        nested.SetOverrideSorting(true);
        // The order has to be set again, since the first 9 was never stored. Code that wants its
        // own order must therefore turn on the override first.
        nested.SetSortingOrder(9);
        EXPECT_EQ(9, nested.GetSortingOrder());
        EXPECT_TRUE(root.GetNestedCanvases().empty());
        // The root list now holds both canvases, and the root no longer lists the nested one. The
        // parent link stays, so being in the root list doesn't mean having no parent canvas.
        EXPECT_EQ(2u, Manager().GetRootCanvases().size());
        EXPECT_EQ(&root, nested.GetParentCanvas());
    }

    // Groups between a canvas and its parent canvas, times the parent's own.
    TEST_F(CanvasTest, TheInheritedAlphaMultipliesTheGroupsUpToTheParentCanvas)
    {
        GameObject& rootObject = Add("Root", { "RectTransform", "CanvasGroup", "Canvas" });
        Get<Canvas>(rootObject).SetStoredRenderMode(UI::kCanvasOverlay);
        Get<UI::CanvasGroup>(rootObject).SetAlpha(0.5f);
        rootObject.SetActive(true);
        GameObject& middle = Add("Middle", { "RectTransform", "CanvasGroup" }, &rootObject);
        Get<UI::CanvasGroup>(middle).SetAlpha(0.5f);
        middle.SetActive(true);
        Canvas& nested = AddCanvas("Nested", UI::kCanvasWorld, &middle);
        ASSERT_EQ(&Get<Canvas>(rootObject), nested.GetParentCanvas());
        // A group on the canvas's own object counts towards that canvas, so the root already
        // reports 0.5.
        EXPECT_FLOAT_EQ(0.5f, Get<Canvas>(rootObject).GetInheritedAlpha());
        // The middle group's 0.5 times the parent canvas's 0.5 gives 0.25.
        EXPECT_FLOAT_EQ(0.25f, nested.GetInheritedAlpha());
        // Ignoring the parents cuts the product at this group: its own 0.5 remains and the root's
        // 0.5 no longer counts.
        Get<UI::CanvasGroup>(middle).SetIgnoreParentGroups(true);
        EXPECT_FLOAT_EQ(0.5f, nested.GetInheritedAlpha());
    }

    TEST_F(CanvasTest, DisablingAMiddleCanvasReparentsTheCanvasesBelowIt)
    {
        Canvas& top = AddCanvas("Top", UI::kCanvasOverlay);
        Canvas& middle = AddCanvas("Middle", UI::kCanvasWorld, top.GetGameObject());
        Canvas& bottom = AddCanvas("Bottom", UI::kCanvasWorld, middle.GetGameObject());
        ASSERT_EQ(&middle, bottom.GetParentCanvas());
        EXPECT_EQ((std::vector<Canvas*>{ &middle }), top.GetNestedCanvases());
        // The canvas below must not keep a link to a disabled parent. It moves up to the next
        // canvas above, and the disabled one loses its own parent as well, so the top canvas lists
        // only the bottom one.
        middle.SetEnabled(false);
        EXPECT_EQ(&top, bottom.GetParentCanvas());
        EXPECT_EQ(nullptr, middle.GetParentCanvas());
        EXPECT_EQ((std::vector<Canvas*>{ &bottom }), top.GetNestedCanvases());
        // Enabling has to undo all of it: the middle canvas takes the bottom one back from the
        // top, and the top's list must not keep a second entry for it.
        middle.SetEnabled(true);
        EXPECT_EQ(&middle, bottom.GetParentCanvas());
        EXPECT_EQ(&top, middle.GetParentCanvas());
        EXPECT_EQ((std::vector<Canvas*>{ &middle }), top.GetNestedCanvases());
        EXPECT_EQ((std::vector<Canvas*>{ &bottom }), middle.GetNestedCanvases());
        // Neither nested canvas may be left behind in the root list after changing parents twice.
        EXPECT_EQ(1u, Manager().GetRootCanvases().size());
    }

    TEST_F(CanvasTest, TheScaleFactorKeepsItsLimits)
    {
        Canvas& canvas = AddCanvas("Canvas", UI::kCanvasOverlay);
        // Zero is raised to the setter's lower limit, so a division by the scale factor, as in
        // sizing an Overlay root, never meets zero.
        canvas.SetScaleFactor(0.0f);
        EXPECT_EQ(0.0001f, canvas.GetScaleFactor());
        // An ordinary comparison with NaN is false, so a plain clamp could let it through; the
        // factor must still read 0.0001 afterwards.
        canvas.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(0.0001f, canvas.GetScaleFactor());
        // The two limits differ. 0.0005 passes the setter, whose limit is 0.0001, but lies below
        // the 0.001 of the consistency check, which raises it.
        canvas.SetScaleFactor(0.0005f);
        canvas.CheckConsistency();
        EXPECT_EQ(0.001f, canvas.GetScaleFactor());
        // Here NaN gives 100, the value a new canvas starts with, whereas a negative number is
        // raised to the lower limit of 0.0001.
        canvas.SetReferencePixelsPerUnit(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(100.0f, canvas.GetReferencePixelsPerUnit());
        canvas.SetReferencePixelsPerUnit(-4.0f);
        EXPECT_EQ(0.0001f, canvas.GetReferencePixelsPerUnit());
    }

    TEST_F(CanvasTest, EveryTargetDisplayOfThisPlayerIsSizedByTheScreen)
    {
        // The first display, a negative number and a number above the first: none of them may
        // change the size or leave it unset.
        for (int8_t display : { int8_t(0), int8_t(-1), int8_t(5) })
        {
            Canvas& canvas = AddCanvas("Canvas", UI::kCanvasOverlay);
            canvas.SetStoredTargetDisplay(display);
            canvas.UpdateCanvasRectTransform(true);
            // An int8_t would be streamed as a character, so the cast makes a failure message show
            // the number.
            EXPECT_EQ(Vector2f(1024.0f, 768.0f), RectOf(canvas).GetSizeDelta()) << int(display);
        }
    }

    TEST_F(CanvasTest, ACanvasWithoutARectTransformGetsOneInItsConsistencyCheck)
    {
        GameObject& gameObject = Add("Plain", { "Transform", "Canvas" });
        Canvas& canvas = Get<Canvas>(gameObject);
        canvas.CheckConsistency();
        // The transform is looked up afresh, because the check may have put a different component
        // in the old one's place.
        EXPECT_TRUE(gameObject.FindTransform()->IsDerivedFrom(&TypeRecords::RectTransform));
        // The count stays at two: the RectTransform takes the place of the plain Transform and
        // isn't added beside it.
        EXPECT_EQ(2, gameObject.GetComponentCount());
    }

    // Unregistering releases the records, not the batches: they go with
    // ReleaseBatchData, which marks everything for a rebuild.
    TEST_F(CanvasTest, BatchDataOutlivesUnregistrationUntilReleased)
    {
        Canvas& canvas = AddCanvas("Canvas", UI::kCanvasOverlay);
        GameObject& element = Add("Element", { "RectTransform", "CanvasRenderer" }, canvas.GetGameObject());
        element.SetActive(true);
        UI::CanvasRenderer& renderer = Get<UI::CanvasRenderer>(element);
        renderer.Attach(&canvas, false);
        // A reference into the canvas, which is only disabled here and not destroyed, so it can
        // still be read after unregistering.
        UI::CanvasBatchData& batches = canvas.GetBatchData();
        // The test fills the batch data by hand, with one item of each kind, so that it can tell
        // what disabling keeps and what the release clears.
        batches.vertexBuffer = NewWithLabel<SharedGfxBuffer>(kMemGeometry, nullptr);
        batches.drawCalls.push_back(UI::CanvasDrawCall());
        batches.batches.push_back(UI::CanvasBatchEntry());
        canvas.SetEnabled(false);
        // Disabling cuts the link from the renderer's slot back to the canvas, so the renderer
        // holds no owner that has stopped drawing.
        EXPECT_EQ(nullptr, renderer.GetMainSlot().owner);
        EXPECT_FALSE(canvas.HasRenderData());
        EXPECT_NE(nullptr, batches.vertexBuffer);
        EXPECT_EQ(1u, batches.batches.size());
        // The flags are cleared first, so that the full set found at the end can only come from
        // ReleaseBatchData.
        canvas.ClearDirty(UI::kCanvasDirtyAll);
        canvas.ReleaseBatchData();
        EXPECT_EQ(nullptr, batches.vertexBuffer);
        EXPECT_TRUE(batches.drawCalls.empty());
        EXPECT_TRUE(batches.batches.empty());
        EXPECT_EQ(UI::kCanvasDirtyAll, canvas.GetDirtyFlags());
    }

    // The device's release callbacks take every canvas's batch buffers.
    TEST_F(CanvasTest, TheDevicesReleaseCallbacksReleaseEveryCanvasBatchData)
    {
        Canvas& first = AddCanvas("First", UI::kCanvasOverlay);
        Canvas& second = AddCanvas("Second", UI::kCanvasOverlay);
        for (Canvas* canvas : { &first, &second })
        {
            canvas->GetBatchData().vertexBuffer = NewWithLabel<SharedGfxBuffer>(kMemGeometry, nullptr);
            canvas->GetBatchData().batches.push_back(UI::CanvasBatchEntry());
        }
        // The callbacks are invoked directly, standing in for the device. Two canvases are used
        // because releasing just one of them would otherwise go unnoticed.
        GetGfxDeviceResourceCallbacks().release.Invoke();
        for (Canvas* canvas : { &first, &second })
        {
            EXPECT_EQ(nullptr, canvas->GetBatchData().vertexBuffer);
            EXPECT_TRUE(canvas->GetBatchData().batches.empty());
        }
    }

    TEST_F(CanvasTest, TheStoredFormsNameTheirFieldsInOrder)
    {
        const struct
        {
            // Held by the base type so one loop serves all three classes. The canvas has to stay
            // the first case, because the checks after the loop cast that object back to Canvas.
            Object* object;
            std::vector<std::string> fields;
        } cases[] = {
            { &Keep(ProduceForTest<Canvas>()),
                { "m_GameObject", "m_Enabled", "m_RenderMode", "m_Camera", "m_PlaneDistance", "m_PixelPerfect", "m_ReceivesEvents", "m_OverrideSorting",
                    "m_OverridePixelPerfect", "m_SortingBucketNormalizedSize", "m_AdditionalShaderChannelsFlag", "m_SortingLayerID", "m_SortingOrder",
                    "m_TargetDisplay" } },
            { &Keep(ProduceForTest<UI::CanvasGroup>()), { "m_GameObject", "m_Enabled", "m_Alpha", "m_Interactable", "m_BlocksRaycasts", "m_IgnoreParentGroups" } },
            { &Keep(ProduceForTest<UI::CanvasRenderer>()), { "m_GameObject" } },
        };
        for (const auto& c : cases)
        {
            TypeTree tree;
            GenerateTypeTree(*c.object, tree, 0);
            // The whole list is compared, so a renamed, added, missing or moved field fails. The
            // order matters because the fields are written one after another.
            EXPECT_EQ(c.fields, TypeTreeChildNames(tree.Root())) << c.object->GetTypeRecord()->className;
        }
        // A new canvas: World, plane distance 100, scale 1, 100 pixels per unit.
        const Canvas& fresh = *static_cast<Canvas*>(cases[0].object);
        EXPECT_EQ(UI::kCanvasWorld, fresh.GetStoredRenderMode());
        EXPECT_EQ(100.0f, fresh.GetPlaneDistance());
        EXPECT_EQ(1.0f, fresh.GetStoredScaleFactor());
        // Neither the scale factor nor the pixels per unit is among the stored names above, so a
        // canvas gets these values when it is made and not from its data.
        EXPECT_EQ(100.0f, fresh.GetReferencePixelsPerUnit());
        EXPECT_EQ(0, fresh.GetSortingOrder());
    }

    // Without the shaders (no script mapper here) both materials draw with
    // the error shader, silently; each is made once.
    TEST_F(CanvasTest, TheDefaultMaterialsFallBackToTheErrorShader)
    {
        // Opened before the first getter runs, because a message about a missing shader would come
        // when the material is made.
        LogCapture log;
        for (Material* (*get)() : { &UI::GetDefaultCanvasMaterial, &UI::GetETC1SupportedCanvasMaterial })
        {
            Material* material = get();
            ASSERT_NE(nullptr, material);
            // A second call has to return the same material, which shows that the getter keeps it
            // and doesn't make one per call.
            EXPECT_EQ(material, get());
            EXPECT_EQ(Shader::GetErrorShader(), material->GetShader());
            EXPECT_EQ(61u, material->GetHideFlags());
            DestroySingleObject(material);
        }
        // The loop has destroyed this material, so the getter must notice that and make a new one.
        // It is destroyed again below so that none outlives the test.
        EXPECT_STREQ("Default UI Material", UI::GetDefaultCanvasMaterial()->GetName());
        DestroySingleObject(UI::GetDefaultCanvasMaterial());
        EXPECT_TRUE(log.GetMessages().empty());
    }

    // Version 2 and older draw with the channels 0, 3 and 4.
    TEST_F(CanvasTest, OlderDataGetsTheLegacyShaderChannels)
    {
        for (const int16_t version : { int16_t(2), int16_t(3) })
        {
            Canvas* source = ProduceForTest<Canvas>();
            Keep(source);
            dynamic_array<uint8_t> written(kMemTempAlloc);
            WriteObjectToBuffer(*source, written, 0);
            TypeTree tree;
            GenerateTypeTree(*source, tree, 0);
            EXPECT_EQ(3, tree.m_Nodes[0].m_Version);
            // Both rounds write the current layout and change only the version in the tree's root
            // node, so any difference in the result comes from the version and not from the bytes.
            tree.m_Nodes[0].m_Version = version;
            Canvas* read = ProduceForTest<Canvas>();
            Keep(read);
            SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
            // The channels are bits: 0, 3 and 4 make 1 + 8 + 16 = 25. For version 2 this replaces
            // the stored 0, while version 3 keeps that 0 as it was written.
            EXPECT_EQ(version == 2 ? 25 : 0, read->GetAdditionalShaderChannels()) << version;
            EXPECT_EQ(UI::kCanvasWorld, read->GetStoredRenderMode());
            EXPECT_EQ(100.0f, read->GetPlaneDistance());
        }
    }
}
