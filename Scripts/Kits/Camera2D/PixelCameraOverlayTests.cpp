// The pixel camera overlay's draw step over engine cameras, with its
// material from a resource table of the test's.
#include <cctype>
#include <limits>
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Scripts/Kits/Camera2D/PixelCameraOverlay.h"
#include "Scripts/Kits/Camera2D/PixelCameraTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace Camera2DTests;

    ::Material& NativeMaterial(const Ref<TE::Material>& material) { return *Bindings::NativeOrRaise<::Material>(material.GetObject()); }

    // A substring search over the material's keyword string, so a longer keyword that contains
    // this one would count as well.
    bool HasOverlayKeyword(const Ref<TE::Material>& material)
    {
        return NativeMaterial(material).GetShaderKeywords().find(KitTexts::kOverlayKeyword) != core::string::npos;
    }

    // The using declarations make the protected fixture helpers public, because the case table's
    // lambdas reach the fixture from outside, through a reference.
    class PixelCameraOverlayTest : public PixelCameraTest
    {
    public:
        using PixelCameraTest::MakeComponent;
        using PixelCameraTest::MakeGameObject;

        // The overlay's resource: a material asset under the overlay's path.
        Ref<TE::Material> AddOverlayResource()
        {
            Ref<TE::Material> asset = MakeMaterial("Overlay");
            NativeMaterial(asset).SetIsPersistent(true);
            core::string path(KitTexts::kOverlayMaterialPath);
            // The table entry is stored under the path in lower case. The cast to unsigned char is
            // needed because tolower is undefined for negative char values.
            for (char& c : path)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m_Resources->AddPath(path, PPtr<Object>(NativeMaterial(asset).GetInstanceID()));
            return asset;
        }

        // The overlay goes on the pixel camera's own game object, where FindCameras looks for both
        // components.
        Ref<PixelCameraOverlay> MakeOverlay() { return MakePixelCamera()->get_gameObject()->AddComponent<PixelCameraOverlay>(); }

        // Each test gets a new fixture and so a new table; a test that adds no resource therefore
        // finds no overlay material.
        ScopedGlobalManager<ResourceManager> m_Resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
    };

    // The three failing cases must run before the resource is added, since the last of them
    // depends on its absence.
    TEST_F(PixelCameraOverlayTest, AMissingCameraOrMaterialIsReportedAtEveryDrawAndOffDrawsNothing)
    {
        struct Case
        {
            const char* name;
            // A plain function pointer, which the lambdas convert to only because they capture
            // nothing; the fixture is passed in instead.
            Ref<PixelCameraOverlay> (*make)(PixelCameraOverlayTest& test);
            const char* error;
        };
        const Case cases[] = {
            { "no camera", [](PixelCameraOverlayTest& t) { return t.MakeComponent<PixelCameraOverlay>("Bare"); }, KitTexts::kOverlayMissingCamera },
            { "no pixel camera",
                [](PixelCameraOverlayTest& t) {
                    // An engine camera without a PixelCamera: FindCameras needs both, so this
                    // gives the same error as having neither.
                    Ref<TE::GameObject> object = t.MakeGameObject("Plain camera");
                    object->AddComponent<TE::Camera>();
                    return object->AddComponent<PixelCameraOverlay>();
                },
                KitTexts::kOverlayMissingCamera },
            { "no resource material", [](PixelCameraOverlayTest& t) { return t.MakeOverlay(); }, KitTexts::kOverlayMissingMaterial },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<PixelCameraOverlay> overlay = c.make(*this);
            LogCapture log;
            overlay->OnPostRender();
            overlay->OnPostRender();
            // One expectation for each of the two draws: a failed lookup is not remembered, so the
            // second draw reports it again.
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError));
            EXPECT_FALSE(overlay->material);
        }
        // The material can be loaded from here on, so a null material below is due to the Off mode
        // and not to a missing resource.
        AddOverlayResource();
        Ref<PixelCameraOverlay> off = MakeOverlay();
        off->set_Mode(OverlayMode::Off);
        LogCapture quiet;
        off->OnPostRender();
        EXPECT_FALSE(off->material) << "Off makes no material";
        EXPECT_TRUE(quiet.GetMessages().empty());
    }

    TEST_F(PixelCameraOverlayTest, TheScreenDensityIsArtPixelsPerCameraPixelOverTheCellSize)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        // The densities below rest on this half-height: 720 pixels at 100 per unit are 7.2 units,
        // half of which is 3.6.
        ASSERT_NEAR(3.6f, camera->get_Camera()->get_orthographicSize(), 1e-5f);
        Ref<TE::Material> material = MakeMaterial("Densities");
        // 7.2 / 720 * 100 is one art pixel per camera pixel, halved by the cell size of 2.
        EXPECT_FLOAT_EQ(0.5f, OverlayRenderer::SetParameters(camera->get_Camera(), material, 2, 100));
        // A cell size of 0 is a value set_CellSize lets through, so its result is pinned: 1 / 0 in
        // floats is infinity.
        EXPECT_EQ(std::numeric_limits<float>::infinity(), OverlayRenderer::SetParameters(camera->get_Camera(), material, 0, 100));
    }

    TEST_F(PixelCameraOverlayTest, TheDrawGivesItsOwnCopyAndSetsTheKeywordOncePerModeChange)
    {
        Ref<TE::Material> asset = AddOverlayResource();
        Ref<PixelCameraOverlay> overlay = MakeOverlay();
        overlay->set_CellSize(2);
        // The default mode is WithKeyword while appliedMode starts as Off, so this first draw both
        // makes the copy and enables the keyword.
        overlay->OnPostRender();
        Ref<TE::Material> copy = overlay->material;
        ASSERT_TRUE(TE::Object::op_Implicit(copy));
        EXPECT_NE(copy, asset);
        EXPECT_TRUE(HasOverlayKeyword(copy));

        overlay->set_Mode(OverlayMode::WithoutKeyword);
        overlay->OnPostRender();
        EXPECT_FALSE(HasOverlayKeyword(copy));
        // Switches the keyword on behind the overlay's back. The mode has not changed since the
        // last draw, so the next one must leave it alone; a draw that reapplied the keyword would
        // disable it here.
        NativeMaterial(copy).EnableKeyword(KitTexts::kOverlayKeyword);
        overlay->OnPostRender();
        EXPECT_TRUE(HasOverlayKeyword(copy)) << "the keyword is set once per mode change";

        overlay->set_CellSize(-3);
        EXPECT_EQ(0, overlay->get_CellSize());
        // Selects the DestroyImmediate branch of the release, so the destruction can be checked
        // straight after the disable.
        KitPlayMode::Override(false, true);
        overlay->set_enabled(false);
        // The overlay dropping its reference and the object being destroyed are separate effects;
        // the local copy still refers to the object and shows the second.
        EXPECT_FALSE(overlay->material);
        EXPECT_FALSE(TE::Object::op_Implicit(copy)) << "destroyed at once outside play mode";
    }

    // Guards the reset of appliedMode on release. Without it, the second round would find
    // WithoutKeyword already recorded, skip SetKeyword and draw with the keyword inherited from
    // the resource.
    TEST_F(PixelCameraOverlayTest, ANewCopyAfterAReleaseGetsTheModesKeywordAgain)
    {
        Ref<PixelCameraOverlay> overlay = MakeOverlay();
        overlay->set_Mode(OverlayMode::WithoutKeyword);
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            // The resource starts with the keyword on, so its absence from the copy can only come
            // from the draw. It is added anew each round because creating the copy unloads the
            // loaded asset.
            NativeMaterial(AddOverlayResource()).EnableKeyword(KitTexts::kOverlayKeyword);
            overlay->set_enabled(true);
            overlay->OnPostRender();
            ASSERT_TRUE(TE::Object::op_Implicit(overlay->material));
            EXPECT_FALSE(HasOverlayKeyword(overlay->material));
            // Disabling releases the copy, which forces the next round to build another; the
            // enable above matters from the second round on.
            overlay->set_enabled(false);
        }
    }
}
