// The script Canvas, CanvasGroup and CanvasRenderer over native canvases:
// destroyed receivers, the render event's handler chain, the 16-bit sorting
// order, refused counts, and the vertex stream conversions.
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/UI/UITestSupport.h"
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"

namespace CanvasBindingsTests
{
    namespace TE = TarvoEngine;

    // FromObject retypes the reference without checking the class, which the stranger delegate
    // further down depends on, so T has to be the script class that really wraps the object.
    template<class T>
    Ref<T> ScriptOf(Object* object)
    {
        return Ref<T>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
    }

    // "Namespace.Class: message" of the script exception the body raises;
    // "<none>" when it raises none.
    template<class Body>
    std::string RaisedBy(Body body)
    {
        std::string raised = "<none>";
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            Ref<String> message = exception->GetMessage();
            // A null message is written as nothing, so a null and an empty message give the same
            // text. "System.NullReferenceException: ", with its trailing space, matches both.
            raised = std::string(exception->GetClass()->nameSpace) + "." + exception->GetClass()->name + ": " + (message.IsNull() ? "" : message->ToUTF8().c_str());
        }
        // Runs whether or not the body raised. The exception caught here was also recorded by the
        // runtime, and leaving it in flight would carry it over into the next script call of the
        // test.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return raised;
    }

    // Adds nothing to UITest; it gives these tests a suite name of their own while they use its
    // Add, AddCanvas and Get helpers.
    class CanvasBindingsTest : public UITest
    {
    };

    TEST_F(CanvasBindingsTest, DestroyedReceiversRaiseNullReferenceWithAnEmptyMessage)
    {
        UI::Canvas& canvas = AddCanvas("Canvas", UI::kCanvasOverlay);
        // The element is a child of the canvas, so destroying the canvas's GameObject takes the
        // group and the renderer with it, and all three wrappers lose their native side at once.
        GameObject& element = Add("Element", { "RectTransform", "CanvasGroup", "CanvasRenderer" }, canvas.GetGameObject());
        Ref<TE::Canvas> script = ScriptOf<TE::Canvas>(&canvas);
        Ref<TE::CanvasGroup> group = ScriptOf<TE::CanvasGroup>(&Get<UI::CanvasGroup>(element));
        Ref<TE::CanvasRenderer> renderer = ScriptOf<TE::CanvasRenderer>(&Get<UI::CanvasRenderer>(element));
        // A call that succeeds while the canvas is alive shows that the wrapper was bound, so the
        // exceptions expected below come from the destruction.
        EXPECT_EQ(TE::RenderMode::ScreenSpaceOverlay, script->get_renderMode());
        // The Ref variables still hold the script objects after this; what goes away is the native
        // object behind each of them.
        DestroyObjectImmediate(canvas.GetGameObject());
        // Getters, setters and a call returning another object are mixed, over all three classes,
        // because each binding has to check its receiver itself. The lambdas capture by reference
        // and run before the locals go out of scope.
        const std::function<void()> calls[] = {
            [&] { script->get_renderMode(); },
            [&] { script->set_scaleFactor(2.0f); },
            [&] { script->get_rootCanvas(); },
            [&] { group->set_alpha(0.5f); },
            [&] { renderer->SetColor(TE::Color(1, 0, 0, 1)); },
            [&] { renderer->get_materialCount(); },
        };
        for (const auto& call : calls)
            EXPECT_EQ("System.NullReferenceException: ", RaisedBy(call));
    }

    TEST_F(CanvasBindingsTest, ACameraPlaneCanvasWithoutItsCameraReportsOverlay)
    {
        GameObject& cameraObject = Add("Camera", { "Transform", "Camera" });
        cameraObject.SetActive(true);
        UI::Canvas& canvas = AddCanvas("Plane", UI::kCanvasCameraPlane, nullptr, 0, &Get<Camera>(cameraObject));
        Ref<TE::Canvas> script = ScriptOf<TE::Canvas>(&canvas);
        // Checked with the camera alive first, so that the change to overlay below can be put down
        // to the camera's destruction.
        EXPECT_EQ(TE::RenderMode::ScreenSpaceCamera, script->get_renderMode());
        EXPECT_FALSE(script->get_worldCamera().IsNull());
        DestroyObjectImmediate(&cameraObject);
        // The reported mode is worked out from the stored mode and the camera together, so it
        // changes without any call on the canvas.
        EXPECT_EQ(TE::RenderMode::ScreenSpaceOverlay, script->get_renderMode());
        EXPECT_TRUE(script->get_worldCamera().IsNull());
        // The fallback is not written back: the stored mode is still the camera plane after the
        // script side has reported overlay.
        EXPECT_EQ(UI::kCanvasCameraPlane, canvas.GetStoredRenderMode());
    }

    TEST_F(CanvasBindingsTest, SortingOrderKeepsSixteenBitsAndUnknownLayersStoreZero)
    {
        GameObject& cameraObject = Add("Camera", { "Transform", "Camera" });
        cameraObject.SetActive(true);
        Ref<TE::Canvas> script = ScriptOf<TE::Canvas>(&AddCanvas("World", UI::kCanvasWorld));
        // 65536 + 5 is 0x10005; the low sixteen bits are 0x0005, so 5 comes back.
        script->set_sortingOrder(65536 + 5);
        EXPECT_EQ(5, script->get_sortingOrder());
        script->set_sortingOrder(40000);
        // The sixteen bits are read as signed. 40000 is above 32767, the largest such value, so it
        // wraps to 40000 - 65536 = -25536.
        EXPECT_EQ(40000 - 65536, script->get_sortingOrder());
        // No sorting layer has this ID, and the setter stores 0 instead of keeping the unknown
        // number or raising.
        script->set_sortingLayerID(123456);
        EXPECT_EQ(0, script->get_sortingLayerID());
        // The canvas was added without a parent, which makes it its own root.
        EXPECT_TRUE(script->get_isRootCanvas());
        EXPECT_EQ(0, script->get_renderOrder());
    }

    TEST_F(CanvasBindingsTest, ANegativeMaterialCountRaisesAndChangesNothing)
    {
        GameObject& element = Add("Element", { "RectTransform", "CanvasRenderer" });
        Ref<TE::CanvasRenderer> renderer = ScriptOf<TE::CanvasRenderer>(&Get<UI::CanvasRenderer>(element));
        // A count other than zero is set first, so that a refused call that reset the count would
        // show up in the check below.
        renderer->set_materialCount(2);
        EXPECT_EQ("System.ArgumentException: The material count -1 is negative.", RaisedBy([&] { renderer->set_materialCount(-1); }));
        // The pop count has its own check with the same wording. It was never set here, so it has
        // to be read back as 0 afterwards.
        EXPECT_EQ("System.ArgumentException: The material count -3 is negative.", RaisedBy([&] { renderer->set_popMaterialCount(-3); }));
        EXPECT_EQ(2, renderer->get_materialCount());
        // Read from the native renderer, which shows that the refused value did not get past the
        // binding.
        EXPECT_EQ(0, Get<UI::CanvasRenderer>(element).GetPopMaterialCount());
    }

    // Derives from testing::Test directly, because the event is static and needs no canvas or
    // GameObject.
    class CanvasRenderEventTest : public testing::Test
    {
    protected:
        // The handler chain is static and outlives the fixture. Without this reset, handlers added
        // by one test would still run in later ones, even after a failed assertion.
        ~CanvasRenderEventTest() override { TE::Canvas::canvasRenderEvent = nullptr; }

        // The handlers are plain static functions with no object to write to, so they share this
        // log. It also lives on between tests, which is why a test clears it before use.
        static std::vector<std::string>& Heard()
        {
            static std::vector<std::string> s_Heard;
            return s_Heard;
        }
        static void HearFirst() { Heard().push_back("first"); }
        static void HearSecond() { Heard().push_back("second"); }
    };

    TEST_F(CanvasRenderEventTest, HandlersRunInTheOrderAddedAndAWronglyTypedChainRaises)
    {
        using Handler = TE::Canvas::CanvasRenderEventHandler;
        Heard().clear();
        // With no handler added the chain is null, and raising the event then has to do nothing.
        TE::Canvas::SendWillRenderCanvases();
        EXPECT_TRUE(Heard().empty());
        // Kept in a variable because the same delegate is handed to the remove call later.
        const Ref<Handler> first = Handler::FromFunction(&HearFirst);
        TE::Canvas::add_canvasRenderEvent(first);
        TE::Canvas::add_canvasRenderEvent(Handler::FromFunction(&HearSecond));
        // The forced update raises the same event as SendWillRenderCanvases, so both ways into the
        // chain are covered by this test.
        TE::Canvas::UpdateCanvasesNow();
        EXPECT_EQ((std::vector<std::string>{ "first", "second" }), Heard());
        TE::Canvas::remove_canvasRenderEvent(first);
        // Drops the two earlier entries, so that the log shows just what ran after the removal.
        Heard().clear();
        TE::Canvas::SendWillRenderCanvases();
        EXPECT_EQ((std::vector<std::string>{ "second" }), Heard());
        // A delegate of another class typed as the handler class.
        TE::Canvas::canvasRenderEvent = nullptr;
        // FromObject does not check the class, so the wrongly typed delegate gets as far as
        // add_canvasRenderEvent, where the cast is expected to fail.
        const Ref<Handler> stranger = Ref<Handler>::FromObject(TE::Display::DisplaysUpdatedDelegate::FromFunction(&HearFirst).GetObject());
        EXPECT_EQ("System.InvalidCastException: Specified cast is not valid.", RaisedBy([&] { TE::Canvas::add_canvasRenderEvent(stranger); }));
        // The cast fails before the chain is stored, so the field set to null above is still null.
        EXPECT_TRUE(TE::Canvas::canvasRenderEvent.Get().IsNull());
    }

    template<class T>
    Ref<List<T>> ListOf(std::initializer_list<T> values, int32_t capacity = 0)
    {
        Ref<List<T>> list = New<List<T>>(capacity);
        for (const T& value : values)
            list->Add(value);
        return list;
    }

    TE::UIVertex Vertex(float x, TE::Color32 color)
    {
        // Starting from simpleVert supplies the normal and tangent that the tests expect: normal z
        // is -1 and tangent w is -1.
        TE::UIVertex vertex = TE::UIVertex::simpleVert;
        // Components differ from each other and between streams, so a mixed-up stream is noticed.
        // For x = 2 the position is (2, 3, 4), uv0 is (2, -2) and uv1 is (-2, 2).
        vertex.position = TE::Vector3(x, x + 1.0f, x + 2.0f);
        vertex.color = color;
        vertex.uv0 = TE::Vector2(x, -x);
        vertex.uv1 = TE::Vector2(-x, x);
        // A marker for a channel that is not converted: a 9 in a created vertex would mean that
        // uv2 had been carried along.
        vertex.uv2 = TE::Vector2(9.0f, 9.0f);
        return vertex;
    }

    // The lists of one conversion; made on the stack, where the collector
    // finds its references.
    struct StreamLists
    {
        // The tests unpack this struct by structured binding, which goes by declaration order.
        // Swapping two fields of the same type, such as positions and normals or uv0S and uv1S,
        // would still compile and silently exchange the names.
        Ref<List<TE::UIVertex>> verts = ListOf<TE::UIVertex>({});
        Ref<List<TE::Vector3>> positions = ListOf<TE::Vector3>({});
        Ref<List<TE::Color32>> colors = ListOf<TE::Color32>({});
        Ref<List<TE::Vector2>> uv0S = ListOf<TE::Vector2>({});
        Ref<List<TE::Vector2>> uv1S = ListOf<TE::Vector2>({});
        Ref<List<TE::Vector3>> normals = ListOf<TE::Vector3>({});
        Ref<List<TE::Vector4>> tangents = ListOf<TE::Vector4>({});
        Ref<List<int32_t>> indices = ListOf<int32_t>({});
    };

    TEST(UIVertexStreams, SplittingWritesEveryStreamAndKeepsLargerArrays)
    {
        StreamLists s;
        // Bound by reference, so assigning a new list to one of these names replaces the field
        // inside s and keeps the list reachable from the stack.
        auto& [verts, positions, colors, uv0S, uv1S, normals, tangents, indices] = s;
        // Empty: every list emptied, its version bumped.
        positions = ListOf<TE::Vector3>({ TE::Vector3(1, 1, 1) });
        indices = ListOf<int32_t>({ 4, 5 });
        const int32_t positionsVersion = positions->GetVersion();
        const int32_t indicesVersion = indices->GetVersion();
        // verts is still empty here, so the elements put into positions and indices have to
        // disappear.
        TE::CanvasRenderer::SplitUIVertexStreams(verts, positions, colors, uv0S, uv1S, normals, tangents, indices);
        EXPECT_EQ(0, positions->get_Count());
        EXPECT_EQ(0, indices->get_Count());
        // Exactly one step, even though the list held an element: the conversion counts as a
        // single change to the list.
        EXPECT_EQ(positionsVersion + 1, positions->GetVersion());
        EXPECT_EQ(indicesVersion + 1, indices->GetVersion());

        for (int k = 0; k < 4; ++k)
            verts->Add(Vertex(float(k), TE::Color32(10, 20, 30, 40)));
        // Room for ten where four are needed, to show that a larger array is kept instead of being
        // replaced by one that fits.
        positions = New<List<TE::Vector3>>(10);
        TE::CanvasRenderer::SplitUIVertexStreams(verts, positions, colors, uv0S, uv1S, normals, tangents, indices);
        EXPECT_EQ(4, positions->get_Count());
        EXPECT_EQ(10, positions->get_Capacity());
        // This list started with capacity 0 and grew to exactly the vertex count, not to a
        // rounded-up size.
        EXPECT_EQ(4, tangents->get_Capacity());
        // Vertex 2 has position (2, 3, 4), so z is 4.
        EXPECT_EQ(4.0f, positions->get_Item(2).z);
        EXPECT_EQ(-1.0f, normals->get_Item(3).z);
        EXPECT_EQ(-1.0f, uv0S->get_Item(1).y);
        EXPECT_EQ(-1.0f, tangents->get_Item(0).w);
        // The index stream written by a split is the running number of the vertex, so element 3
        // holds 3.
        EXPECT_EQ(3, indices->get_Item(3));
        EXPECT_EQ(4, indices->get_Count());
    }

    TEST(UIVertexStreams, CreatingGathersThroughTheIndicesAndChecksThemFirst)
    {
        StreamLists s;
        auto& [verts, positions, colors, uv0S, uv1S, normals, tangents, indices] = s;
        // Red is 10, 20 and 30 for vertices 0, 1 and 2, which tells later which source vertex a
        // colour came from.
        for (int k = 0; k < 3; ++k)
            verts->Add(Vertex(float(k), TE::Color32(uint8_t(10 * (k + 1)), 20, 30, 40)));
        // This variant takes no index list, so indices stays empty for the rest of the test.
        TE::CanvasRenderer::SplitUIVertexStreamsNoIndices(verts, positions, colors, uv0S, uv1S, normals, tangents);
        Ref<List<TE::UIVertex>> created = ListOf<TE::UIVertex>({});
        // Output vertex n is read from stream position indices[n]: with { 2, 0, 1 } the first
        // created vertex is source vertex 2, and so on.
        TE::CanvasRenderer::CreateUIVertexStream(created, positions, colors, uv0S, uv1S, normals, tangents, ListOf<int32_t>({ 2, 0, 1 }));
        ASSERT_EQ(3, created->get_Count());
        EXPECT_EQ(2.0f, created->get_Item(0).position.x);
        EXPECT_EQ(0.0f, created->get_Item(1).position.x);
        EXPECT_EQ(1.0f, created->get_Item(2).position.x);
        // Colours pass as bytes, unchanged; uv2 and uv3 are not streams.
        const TE::Color32 colour = created->get_Item(1).color;
        // Created vertex 1 comes from source vertex 0, whose red is 10 * (0 + 1) = 10.
        EXPECT_EQ((std::vector<int>{ 10, 20, 30, 40 }), (std::vector<int>{ colour.r, colour.g, colour.b, colour.a }));
        // The source vertices had 9 here, so 0 shows that the value did not travel with the
        // streams.
        EXPECT_EQ(0.0f, created->get_Item(0).uv2.x);
        EXPECT_EQ(-1.0f, created->get_Item(0).normal.z);

        // A bad index raises before the target list is touched.
        const int32_t version = created->GetVersion();
        EXPECT_EQ("System.ArgumentException: indices[1] is 7, outside the stream positions of 3 elements.", RaisedBy([&] {
            // Index 0 is valid and 7 is not, so the message names element 1. An implementation
            // that wrote while checking would already have changed the list for index 0.
            TE::CanvasRenderer::CreateUIVertexStream(created, positions, colors, uv0S, uv1S, normals, tangents, ListOf<int32_t>({ 0, 7 }));
        }));
        EXPECT_EQ(version, created->GetVersion());
        EXPECT_EQ(3, created->get_Count());
        EXPECT_EQ("System.ArgumentException: The list tangents is null.", RaisedBy([&] {
            // indices is empty here, so the null check has to come even when there is no vertex to
            // gather.
            TE::CanvasRenderer::CreateUIVertexStream(created, positions, colors, uv0S, uv1S, normals, nullptr, indices);
        }));
        // Elements of another type of the same size (references here) are
        // never written as raw vertex data.
        Ref<List<Ref<String>>> strings = ListOf<Ref<String>>({ String::NewFromUTF8("kept") });
        EXPECT_EQ("System.ArgumentException: The argument uv1S is not a list of Vector2.", RaisedBy([&] {
            TE::CanvasRenderer::SplitUIVertexStreamsNoIndices(verts, positions, colors, uv0S, Ref<List<TE::Vector2>>::FromObject(strings.GetObject()), normals,
                tangents);
        }));
        // Reading the string back shows that its reference was not overwritten by uv data.
        EXPECT_EQ("kept", std::string(strings->get_Item(0)->ToUTF8().c_str()));
    }
}
