// The particle system renderer's node drawn on the OpenGL ES device
// (headless, 64 × 64, an orthographic camera of size 1 whose matrices the
// device takes): each quad mode puts its particles' colours where the
// camera projects them, sheet frames pick their tiles, a node outlives its
// destroyed system, and a system without particles adds no node.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobs.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
    struct ParticleSpot
    {
        Vector3f position;
        ColorRGBA32 color;
        Vector3f velocity;
    };

    class ParticleSystemRendererOnGLES : public ShaderDrawingGLESTest
    {
    protected:
        void SetUp() override
        {
            ShaderDrawingGLESTest::SetUp();
            SetScreenManager(&m_Screen);
            CameraModuleInitialize();
            SerializedShader form;
            BuildClearShaderForm(form, "Fixture/ParticleSystemColour");
            m_Material = Material::CreateMaterial(objects.Load(form), 0);
            m_Effect = CreateGameObject("Effect", { "Transform", "ParticleSystem", "ParticleSystemRenderer" });
            m_System = static_cast<ParticleSystem*>(m_Effect->FindComponentOfType(&TypeRecords::ParticleSystem));
            m_Renderer = static_cast<ParticleSystemRenderer*>(m_Effect->FindComponentOfType(&TypeRecords::ParticleSystemRenderer));
            m_System->GetSettings().moveWithTransform = kParticleSimulationWorld;
            m_Renderer->m_MaxParticleSize = 1.0f;
            GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
            m_CameraObject = cameraObject;
            m_Camera = static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
            m_Camera->SetOrthographic(true);
            m_Camera->SetOrthographicSize(1.0f);
            GetRenderManager().SetCurrentCamera(m_Camera, nullptr);
        }

        void TearDown() override
        {
            GetRenderManager().SetCurrentCamera(nullptr, nullptr);
            if (m_Effect != nullptr)
                DestroyObjectImmediate(m_Effect);
            DestroyObjectImmediate(m_CameraObject);
            for (Mesh* mesh : m_Meshes)
                DestroySingleObject(mesh);
            DestroySingleObject(m_Material);
            CameraModuleCleanup();
            SetScreenManager(nullptr);
            ShaderDrawingGLESTest::TearDown();
        }

        // The unit square from the origin, as a strip, in subMeshes copies.
        Mesh& MakeSquare(uint32_t subMeshes = 1)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
            mesh->SetName("tarvo_square");
            m_Meshes.push_back(mesh);
            const Vector3f corners[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0) };
            mesh->SetVertices(corners, 4);
            mesh->SetSubMeshCount(subMeshes, false);
            const uint16_t strip[4] = { 0, 1, 2, 3 };
            for (uint32_t i = 0; i < subMeshes; ++i)
                EXPECT_TRUE(mesh->SetIndices(strip, 4, i, kPrimitiveTriangleStrip));
            return *mesh;
        }

        // Ribbons are seen from both sides, as the game's sprite shader
        // draws them; the caller destroys it.
        Material* MakeTwoSidedMaterial()
        {
            SerializedShader form;
            BuildClearShaderForm(form, "Fixture/ParticleTrailColour");
            for (SerializedPass& pass : form.m_SubShaders[0].m_Passes)
                pass.m_State.culling = SerializedShaderFloatValue(0.0f);
            return Material::CreateMaterial(objects.Load(form), 0);
        }

        // A second effect of five white billboards of the size at (-0.5,
        // 0.5), drawn in world space; the caller destroys it.
        GameObject* MakeOtherEffect(float size)
        {
            GameObject* other = CreateGameObject("Other", { "Transform", "ParticleSystem", "ParticleSystemRenderer" });
            ParticleSystem& system = *static_cast<ParticleSystem*>(other->FindComponentOfType(&TypeRecords::ParticleSystem));
            system.GetSettings().moveWithTransform = kParticleSimulationWorld;
            static_cast<ParticleSystemRenderer*>(other->FindComponentOfType(&TypeRecords::ParticleSystemRenderer))->m_MaxParticleSize = 1.0f;
            ParticleStorage& p = system.GetParticles();
            p.Resize(5);
            for (size_t i = 0; i < 5; ++i)
            {
                p.positionX[i] = -0.5f, p.positionY[i] = 0.5f, p.positionZ[i] = 0.0f;
                p.sizeX[i] = size;
                p.color[i] = 0xFFFFFFFFu;
            }
            return other;
        }

        // Trail points recorded oldest first for particle 0.
        void RecordTrail(const std::vector<Vector3f>& points)
        {
            ParticleStorage& p = m_System->GetParticles();
            p.EnableTrailData();
            for (uint64_t k = 0; k < points.size(); ++k)
                p.trailData.Vertex(0, k) = TrailVertex{ points[k].x, points[k].y, points[k].z, float(k) };
            p.trailData.oldest[0] = 0;
            p.trailData.newest[0] = uint32_t(points.size() - 1);
            p.trailData.vertexCount[0] = uint32_t(points.size());
        }

        void Place(const Vector3f& position, const Quaternionf& rotation) { m_CameraObject->FindTransform()->SetPositionAndRotation(position, rotation); }

        void SetParticles(const std::vector<ParticleSpot>& spots, float size)
        {
            ParticleStorage& p = m_System->GetParticles();
            p.Resize(spots.size());
            for (size_t i = 0; i < spots.size(); ++i)
            {
                p.positionX[i] = spots[i].position.x;
                p.positionY[i] = spots[i].position.y;
                p.positionZ[i] = spots[i].position.z;
                p.velocityX[i] = spots[i].velocity.x;
                p.velocityY[i] = spots[i].velocity.y;
                p.velocityZ[i] = spots[i].velocity.z;
                p.sizeX[i] = size;
                std::memcpy(&p.color[i], &spots[i].color, 4);
            }
        }

        // The renderer's node for the current camera, drawn with the
        // camera's matrices into a fresh target; -1 for no node.
        // The fixture's material draws with its colour pass; another with
        // the pass given.
        // beforeDraw runs between the node's preparation and its draw.
        // slot names the material slot drawn (1: the trails).
        int32_t Draw(std::vector<uint8_t>& pixels) { return Draw(pixels, *m_Material, 1); }
        int32_t Draw(std::vector<uint8_t>& pixels, Material& material, int32_t pass, const std::function<void()>& beforeDraw = {}, int32_t slot = 0)
        {
            RenderNodeQueue queue(kMemTempAlloc);
            dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
            nodes.push_back(RenderNode{});
            PageAllocationCursor cursor(queue.GetAllocator());
            const int32_t index = m_Renderer->AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ m_Renderer, 0.0f, 0, &cursor });
            if (beforeDraw)
                beforeDraw();
            if (index == 0)
                queue.SetPreparedCountInternal(1);
            pixels = DrawQueued(queue, index, material, pass, slot);
            return index;
        }

        // The queue's node at index (none for -1) drawn into a fresh target.
        std::vector<uint8_t> DrawQueued(const RenderNodeQueue& queue, int32_t index, Material& material, int32_t pass, int32_t slot)
        {
            QuadTargetGLES target(*device);
            device->SetProjectionMatrix(m_Camera->GetProjectionMatrix());
            device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
            if (index >= 0)
            {
                ShaderPassContext context;
                context.CopyFrom(*ShaderPassContext::GetGlobal());
                const uint32_t channels = uint32_t(material.SetPass(pass, context));
                queue.GetNodes()[index].drawCallback(queue, uint32_t(index), channels, slot);
            }
            return target.Pixels();
        }

        // The target pixel where the camera projects the point.
        std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, const Vector3f& world) const
        {
            const Vector3f screen = m_Camera->WorldToScreenPoint(world);
            const RectInt viewport = m_Camera->GetScreenViewportRectInt();
            const int x = std::clamp(int(screen.x / float(viewport.width) * 64.0f), 0, 63);
            const int y = std::clamp(int(screen.y / float(viewport.height) * 64.0f), 0, 63);
            const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
            return { p[0], p[1], p[2] };
        }

        TarvoFixedScreen m_Screen;
        Material* m_Material = nullptr;
        GameObject* m_Effect = nullptr;
        GameObject* m_CameraObject = nullptr;
        ParticleSystem* m_System = nullptr;
        ParticleSystemRenderer* m_Renderer = nullptr;
        Camera* m_Camera = nullptr;
        std::vector<Mesh*> m_Meshes;
    };

    TEST_F(ParticleSystemRendererOnGLES, QuadModesDrawWhereTheCameraProjectsTheParticles)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        const ColorRGBA32 red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
        const std::vector<int> black{ 0, 0, 0 }, redRgb{ 255, 0, 0 }, blueRgb{ 0, 0, 255 }, greenRgb{ 0, 255, 0 };
        const Quaternionf ahead, down = EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 0.0f), RotationOrder(4));
        struct ProjectedSample
        {
            Vector3f world;
            std::vector<int> rgb;
        };
        struct Case
        {
            const char* name;
            ParticleSystemRenderMode mode;
            Vector3f cameraPosition;
            Quaternionf cameraRotation;
            std::vector<ParticleSpot> spots;
            std::vector<ProjectedSample> samples;
        } cases[] = {
            { "billboards", ParticleSystemRenderMode::Billboard, Vector3f(0, 0, -5), ahead,
              { { Vector3f(-0.4f, 0.4f, 0), red, Vector3f() }, { Vector3f(0.4f, -0.4f, 0), blue, Vector3f() } },
              { { Vector3f(-0.4f, 0.4f, 0), redRgb }, { Vector3f(0.4f, -0.4f, 0), blueRgb }, { Vector3f(0, 0, 0), black }, { Vector3f(0.4f, 0.4f, 0), black } } },
            { "stretched behind their motion", ParticleSystemRenderMode::Stretch, Vector3f(0, 0, -5), ahead, { { Vector3f(0.2f, 0, 0), green, Vector3f(1, 0, 0) } },
              { { Vector3f(-0.1f, 0, 0), greenRgb }, { Vector3f(0.5f, 0, 0), black }, { Vector3f(0.2f, 0.3f, 0), black } } },
            { "horizontal seen from above", ParticleSystemRenderMode::HorizontalBillboard, Vector3f(0, 5, 0), down, { { Vector3f(0.3f, 0, 0.3f), green, Vector3f() } },
              { { Vector3f(0.3f, 0, 0.3f), greenRgb }, { Vector3f(-0.3f, 0, -0.3f), black } } },
            { "horizontal seen edge-on", ParticleSystemRenderMode::HorizontalBillboard, Vector3f(0, 0, -5), ahead, { { Vector3f(0.3f, 0, 0), green, Vector3f() } },
              { { Vector3f(0.3f, 0.15f, 0), black } } },
            { "vertical facing the camera", ParticleSystemRenderMode::VerticalBillboard, Vector3f(0, 0, -5), ahead, { { Vector3f(-0.3f, 0, 0), blue, Vector3f() } },
              { { Vector3f(-0.3f, 0, 0), blueRgb }, { Vector3f(0.3f, 0, 0), black } } },
        };
        for (const Case& c : cases)
        {
            Place(c.cameraPosition, c.cameraRotation);
            m_Renderer->m_RenderMode = uint16_t(c.mode);
            m_Renderer->m_VelocityScale = 0.5f;
            m_Renderer->m_LengthScale = 0.0f;
            SetParticles(c.spots, 0.4f);
            std::vector<uint8_t> pixels;
            ASSERT_EQ(0, Draw(pixels)) << c.name;
            for (const ProjectedSample& s : c.samples)
                EXPECT_EQ(s.rgb, PixelAt(pixels, s.world)) << c.name << " at " << s.world.x << ", " << s.world.y << ", " << s.world.z;
        }
    }

    // An 8 × 8 sheet of 2 × 2 tiles in four colours, drawn through the
    // sprite shader: each particle shows the tile its sheet frame names,
    // frame 0 the top left, and without the sheet the whole texture.
    TEST_F(ParticleSystemRendererOnGLES, SheetFramesPickTheTileEachParticleShows)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        const uint8_t tiles[4][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 } };
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        uint8_t* texels = texture->GetSharedTextureData()->GetPixels();
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
            {
                // The texture's first rows are the sheet's bottom row.
                const int32_t tile = (y >= 4 ? 0 : 2) + (x >= 4 ? 1 : 0);
                uint8_t* texel = texels + (y * 8 + x) * 4;
                texel[0] = tiles[tile][0], texel[1] = tiles[tile][1], texel[2] = tiles[tile][2], texel[3] = 255;
            }
        texture->Apply(false, false);
        SerializedShader form;
        BuildSpriteShaderForm(form, "Fixture/ParticleSheet");
        Material* sheetMaterial = Material::CreateMaterial(objects.Load(form), 0);
        sheetMaterial->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), texture);

        Place(Vector3f(0, 0, -5), Quaternionf());
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Billboard);
        const Vector3f at(0.1f, -0.1f, 0.0f);
        SetParticles({ { at, ColorRGBA32(255, 255, 255, 255), Vector3f() } }, 0.8f);
        UVModule& uv = m_System->GetModules().uv;
        uv.SetEnabled(true);
        uv.tilesX = uv.tilesY = 2;
        uv.frameOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            uv.startFrame.Reset(MinMaxCurve::ModeConstant, (float(frame) + 0.5f) / 4.0f);
            std::vector<uint8_t> pixels;
            ASSERT_EQ(0, Draw(pixels, *sheetMaterial, 0)) << frame;
            EXPECT_EQ((std::vector<int>{ tiles[frame][0], tiles[frame][1], tiles[frame][2] }), PixelAt(pixels, at)) << "frame " << frame;
        }
        // Without the sheet the quad spans the whole texture: its top left
        // quarter shows tile 0, its bottom right tile 3.
        uv.SetEnabled(false);
        std::vector<uint8_t> pixels;
        ASSERT_EQ(0, Draw(pixels, *sheetMaterial, 0));
        EXPECT_EQ((std::vector<int>{ 255, 0, 0 }), PixelAt(pixels, at + Vector3f(-0.2f, 0.2f, 0.0f)));
        EXPECT_EQ((std::vector<int>{ 255, 255, 0 }), PixelAt(pixels, at + Vector3f(0.2f, -0.2f, 0.0f)));
        DestroySingleObject(sheetMaterial);
        DestroySingleObject(texture);
    }

    // The node holds a reference on the particles: a system destroyed after
    // its node was prepared leaves them, cleared by its deactivation, for
    // the draw to read (nothing freed under the address sanitizer), and
    // they go with the node.
    TEST_F(ParticleSystemRendererOnGLES, ANodeOutlivesItsDestroyedSystem)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        Place(Vector3f(0, 0, -5), Quaternionf());
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Billboard);
        const Vector3f at(-0.3f, 0.2f, 0.0f);
        SetParticles({ { at, ColorRGBA32(0, 255, 0, 255), Vector3f() } }, 0.4f);
        std::vector<uint8_t> pixels;
        ASSERT_EQ(0, Draw(pixels, *m_Material, 1, [this] {
            DestroyObjectImmediate(m_Effect);
            m_Effect = nullptr;
        }));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), PixelAt(pixels, at));
    }

    // The frame's geometry job writes the billboards of every visible
    // renderer into one chunk before the draws; a draw shows them as the
    // draw-time path would, over the chunk's shared quad indices, and a
    // system destroyed while the job is pending leaves its particles to the
    // job (nothing freed under the address sanitizer).
    TEST_F(ParticleSystemRendererOnGLES, BillboardsTheFrameGeometryJobWroteAreDrawn)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        Place(Vector3f(0, 0, -5), Quaternionf());
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Billboard);
        GameObject* other = MakeOtherEffect(0.1f);
        ParticleSystemRenderer& otherRenderer = *static_cast<ParticleSystemRenderer*>(other->FindComponentOfType(&TypeRecords::ParticleSystemRenderer));
        const Vector3f at(0.4f, -0.4f, 0.0f);
        SetParticles({ { at, ColorRGBA32(0, 0, 255, 255), Vector3f() } }, 0.4f);
        const Matrix4x4f worldToCamera = m_Camera->GetWorldToCameraMatrix();
        BaseRenderer* visible[2] = { &otherRenderer, m_Renderer };
        RendererNodeList list{ visible, 2, m_Camera, &worldToCamera };
        ScheduleParticleGeometryJobs(nullptr, &list);
        EXPECT_EQ(m_Camera, m_Renderer->prefilled.camera);
        EXPECT_EQ(1u, m_Renderer->prefilled.particleCount);
        EXPECT_GT(m_Renderer->prefilled.vertexByteOffset, 0u) << "after the other renderer's eight quads";
        // Written already: a colour changed once the jobs are done is not
        // what the draw shows.
        GetParticleSystemRegistry().WaitGeometryJobs();
        const ColorRGBA32 red(255, 0, 0, 255);
        std::memcpy(&m_System->GetParticles().color[0], &red, 4);
        std::vector<uint8_t> pixels;
        ASSERT_EQ(0, Draw(pixels));
        EXPECT_EQ(nullptr, m_Renderer->prefilled.camera) << "taken by the node";
        EXPECT_EQ((std::vector<int>{ 0, 0, 255 }), PixelAt(pixels, at));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), PixelAt(pixels, Vector3f(-0.5f, 0.5f, 0))) << "the other renderer is not this node's";

        ScheduleParticleGeometryJobs(nullptr, &list);
        DestroyObjectImmediate(other);
        ASSERT_EQ(0, Draw(pixels));
        EXPECT_EQ((std::vector<int>{ 255, 0, 0 }), PixelAt(pixels, at));
    }

    // Mesh particles and trails are written by the frame's jobs too: the
    // mesh batches' indices follow the billboards' shared quad indices in
    // the chunk, the trails fill a strip chunk of their own, and nodes
    // prepared through the queue's callbacks draw what the jobs wrote (a
    // colour and trail points changed afterwards are not what is drawn); a
    // renderer no scheduling readied is readied on the main thread.
    TEST_F(ParticleSystemRendererOnGLES, MeshesAndTrailsTheFrameJobsWroteAreDrawnThroughTheQueue)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        ResolveStaticMeshVertexFormats();
        Place(Vector3f(0, 0, -5), Quaternionf());
        GameObject* other = MakeOtherEffect(0.2f);
        ParticleSystemRenderer& otherRenderer = *static_cast<ParticleSystemRenderer*>(other->FindComponentOfType(&TypeRecords::ParticleSystemRenderer));
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Mesh);
        m_Renderer->m_Mesh = PPtr<Mesh>(MakeSquare().GetInstanceID());
        SetParticles({ { Vector3f(0.3f, 0.3f, 0), ColorRGBA32(0, 255, 0, 255), Vector3f() } }, 0.4f);
        TrailModule& trail = m_System->GetModules().trail;
        trail.SetEnabled(true);
        trail.widthOverTrail.Reset(MinMaxCurve::ModeConstant, 0.2f);
        trail.sizeAffectsWidth = false;
        RecordTrail({ Vector3f(-0.6f, -0.5f, 0), Vector3f(0.6f, -0.5f, 0) });
        const Matrix4x4f worldToCamera = m_Camera->GetWorldToCameraMatrix();
        BaseRenderer* visible[2] = { &otherRenderer, m_Renderer };
        RendererNodeList list{ visible, 2, m_Camera, &worldToCamera };
        ScheduleParticleGeometryJobs(nullptr, &list);
        EXPECT_EQ(30u, m_Renderer->prefilled.indexOffset) << "after the five billboards' quad indices";
        EXPECT_NE(uint32_t(DynamicVBOChunkHandle::kInvalidChunkID), m_Renderer->prefilled.trailChunk.chunkID);
        EXPECT_EQ(uint32_t(DynamicVBOChunkHandle::kInvalidChunkID), otherRenderer.prefilled.trailChunk.chunkID) << "no trail module, no trail job";
        GetParticleSystemRegistry().WaitGeometryJobs();
        EXPECT_EQ(1u, m_Renderer->jobOutput.meshBatchCount);
        EXPECT_EQ(1u, m_Renderer->jobOutput.trailStrips.size());
        const ColorRGBA32 red(255, 0, 0, 255);
        std::memcpy(&m_System->GetParticles().color[0], &red, 4);
        RecordTrail({ Vector3f(-0.6f, 0.8f, 0), Vector3f(0.6f, 0.8f, 0) });

        // The other renderer is left out of the scheduling this time: its
        // node is readied on the main thread and drawn from the particles.
        otherRenderer.prefilled = ParticleSystemRenderer::PrefilledGeometry();
        std::vector<RendererSceneEntry> entries;
        for (BaseRenderer* renderer : visible)
            entries.push_back(RendererSceneEntry{ renderer, 0, -1, 0, 0, 0, 0 });
        std::vector<AABB> bounds(2, AABB::zero);
        std::vector<int32_t> indices{ 0, 1 };
        RendererScenePart parts[kScenePartCount] = {};
        RenderNodeVisibleList lists[kScenePartCount] = {};
        parts[kScenePartDynamic] = RendererScenePart{ bounds.data(), entries.data(), 2 };
        lists[kScenePartDynamic] = RenderNodeVisibleList{ indices.data(), 2, 0 };
        Material* twoSided = MakeTwoSidedMaterial();
        RenderNodeQueue queue(kMemTempAlloc);
        PrepareRenderNodeQueue(queue, parts, lists, 0);
        ASSERT_EQ(2, queue.GetPreparedCount());
        const int32_t mine = queue.GetNodes()[0].renderer == m_Renderer ? 0 : 1;
        const std::vector<int> green{ 0, 255, 0 }, white{ 255, 255, 255 }, black{ 0, 0, 0 };
        std::vector<uint8_t> pixels = DrawQueued(queue, mine, *twoSided, 1, 0);
        EXPECT_EQ(green, PixelAt(pixels, Vector3f(0.5f, 0.5f, 0))) << "the mesh the job wrote";
        pixels = DrawQueued(queue, mine, *twoSided, 1, 1);
        EXPECT_EQ(green, PixelAt(pixels, Vector3f(-0.3f, -0.5f, 0))) << "the trail the job wrote";
        EXPECT_EQ(black, PixelAt(pixels, Vector3f(-0.3f, 0.8f, 0)));
        pixels = DrawQueued(queue, 1 - mine, *twoSided, 1, 0);
        EXPECT_EQ(white, PixelAt(pixels, Vector3f(-0.5f, 0.5f, 0)));
        queue.Cleanup();
        DestroyObjectImmediate(other);
        DestroySingleObject(twoSided);
    }

    TEST_F(ParticleSystemRendererOnGLES, MeshParticlesDrawTheirMeshAndSkipMeshesTheyCannotDraw)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        Place(Vector3f(0, 0, -5), Quaternionf());
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Mesh);
        SetParticles({ { Vector3f(0.3f, 0.3f, 0), ColorRGBA32(0, 255, 0, 255), Vector3f() } }, 0.4f);
        std::vector<uint8_t> pixels;
        EXPECT_EQ(-1, Draw(pixels)) << "no mesh, no node";

        // A strip square, its triangles listed with the strip's winding.
        m_Renderer->m_Mesh = PPtr<Mesh>(MakeSquare().GetInstanceID());
        ASSERT_EQ(0, Draw(pixels));
        ASSERT_EQ(1u, m_Renderer->GetActiveMeshCount());
        EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 1, 3 }), std::vector<uint16_t>(m_Renderer->GetActiveMesh(0).triangles.begin(), m_Renderer->GetActiveMesh(0).triangles.end()));
        EXPECT_EQ((std::vector<int>{ 0, 255, 0 }), PixelAt(pixels, Vector3f(0.5f, 0.5f, 0)));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), PixelAt(pixels, Vector3f(0.2f, 0.2f, 0)));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), PixelAt(pixels, Vector3f(0.8f, 0.8f, 0)));

        // A mesh of two sub-meshes is skipped with a warning naming it.
        m_Renderer->m_Mesh = PPtr<Mesh>(MakeSquare(2).GetInstanceID());
        {
            LogCapture log;
            m_Renderer->RefreshMeshCache();
            EXPECT_TRUE(log.ExpectMessage("The particle system renderer 'Effect' cannot draw the mesh 'tarvo_square': particles need one sub-mesh of triangles, "
                                          "vertex positions and at most 65534 vertices.",
                kLogTypeWarning));
        }
        EXPECT_EQ(-1, Draw(pixels));

        // Destroying the mesh clears its slot.
        m_Renderer->m_Mesh = PPtr<Mesh>(m_Meshes[0]->GetInstanceID());
        ASSERT_EQ(0, Draw(pixels));
        DestroySingleObject(m_Meshes[0]);
        m_Meshes.erase(m_Meshes.begin());
        EXPECT_EQ(0, m_Renderer->m_Mesh.GetInstanceID());
        EXPECT_EQ(0u, m_Renderer->GetActiveMeshCount());
    }

    // The second material draws each trail as a ribbon from its particle
    // back through its recorded points; the first draws the particles only.
    TEST_F(ParticleSystemRendererOnGLES, TrailPixelsLieAlongTheRecordedPoints)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        // The line vertices' format, as the player resolves it at start-up.
        ResolveStaticMeshVertexFormats();
        Place(Vector3f(0, 0, -5), Quaternionf());
        m_Renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Billboard);
        const Vector3f head(0.6f, 0.5f, 0.0f);
        SetParticles({ { head, ColorRGBA32(0, 255, 0, 255), Vector3f() } }, 0.1f);
        TrailModule& trail = m_System->GetModules().trail;
        trail.SetEnabled(true);
        trail.widthOverTrail.Reset(MinMaxCurve::ModeConstant, 0.2f);
        trail.sizeAffectsWidth = false;
        // The trail bends down at (0.6, -0.5) and runs left to (-0.6, -0.5).
        RecordTrail({ Vector3f(-0.6f, -0.5f, 0), Vector3f(0.0f, -0.5f, 0), Vector3f(0.6f, -0.5f, 0) });
        ASSERT_TRUE(m_System->GetParticles().hasTrails);
        Material* twoSided = MakeTwoSidedMaterial();
        const std::vector<int> green{ 0, 255, 0 }, black{ 0, 0, 0 };
        std::vector<uint8_t> pixels;
        ASSERT_EQ(0, Draw(pixels, *twoSided, 1, {}, 1));
        for (const Vector3f& along : { Vector3f(0.6f, 0.0f, 0), Vector3f(0.3f, -0.5f, 0), Vector3f(-0.3f, -0.5f, 0) })
            EXPECT_EQ(green, PixelAt(pixels, along)) << along.x << ", " << along.y;
        for (const Vector3f& off : { Vector3f(-0.6f, 0.5f, 0), Vector3f(0.0f, 0.0f, 0), Vector3f(0.3f, 0.0f, 0) })
            EXPECT_EQ(black, PixelAt(pixels, off)) << off.x << ", " << off.y;
        ASSERT_EQ(0, Draw(pixels, *twoSided, 1, {}, 0));
        EXPECT_EQ(black, PixelAt(pixels, Vector3f(0.3f, -0.5f, 0))) << "the particles' slot draws no trail";
        trail.inheritParticleColor = false;
        ASSERT_EQ(0, Draw(pixels, *twoSided, 1, {}, 1));
        EXPECT_EQ((std::vector<int>{ 255, 255, 255 }), PixelAt(pixels, Vector3f(0.3f, -0.5f, 0))) << "white without the particle's colour";
        DestroySingleObject(twoSided);
    }

    TEST_F(ParticleSystemRendererOnGLES, NoParticlesNoNodeAndNoLayout)
    {
        m_Renderer->m_UseCustomVertexStreams = true;
        std::vector<uint8_t> pixels;
        EXPECT_EQ(-1, Draw(pixels));
        EXPECT_EQ(0u, m_Renderer->GetVertexLayout().stride);
        SetParticles({ { Vector3f(), ColorRGBA32(255, 255, 255, 255), Vector3f() } }, 0.4f);
        EXPECT_EQ(0, Draw(pixels));
        EXPECT_EQ(36u, m_Renderer->GetVertexLayout().stride) << "position, normal, colour, UV";
    }
}
