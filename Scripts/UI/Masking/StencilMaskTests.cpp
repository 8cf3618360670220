// Stencil masks: the testing variant a masked graphic draws with, the shared
// and counted variants, the mask's own write and pop variants up to the
// eighth level, the refusal of materials without the stencil properties and
// the maskable switch.
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"
#include "Scripts/UI/Masking/Mask.h"

namespace UIGraphicsTests
{
    namespace
    {
        // Checks variants through their cache entries rather than the properties set on the
        // material, so the tests see both the requested state and the number of holders.
        class StencilMaskTest : public UIGraphicsTest
        {
        protected:
            // An image with a mask under the parent, drawing with base.
            Ref<Mask> MakeMask(const char* name, const Ref<TE::GameObject>& parent, const Ref<TE::Material>& base)
            {
                Ref<Image> graphic = MakeImage(name, parent);
                graphic->set_material(base);
                return graphic->get_gameObject()->AddComponent<Mask>();
            }

            // The arguments run read, write, colour, while StencilMaterialCache::Add takes the
            // colour mask before the other two.
            static void ExpectEntry(const Ref<TE::Material>& variant, int32_t id, int32_t operation, int32_t compare, int32_t read, int32_t write,
                int32_t colour, int32_t count)
            {
                Ref<StencilMaterialEntry> entry = EntryOf(variant);
                // A failed ASSERT leaves only this helper, which keeps the reads below off a null
                // entry; the calling test goes on.
                ASSERT_FALSE(entry.IsNull()) << "a variant of the cache";
                EXPECT_EQ(id, entry->stencilId);
                EXPECT_EQ(operation, entry->operation);
                EXPECT_EQ(compare, entry->compareFunction);
                EXPECT_EQ(read, entry->readMask);
                EXPECT_EQ(write, entry->writeMask);
                EXPECT_EQ(colour, entry->colorMask);
                EXPECT_EQ(count, entry->count);
            }
        };

        TEST_F(StencilMaskTest, AMaskedGraphicTestsTheMasksBitsAndAMaskOfItsOwnTakesNoTestingVariant)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::Material> base = MakeBaseMaterial("Base", true);
            Ref<Image> free = MakeImage("Free", canvas->get_gameObject());
            free->set_material(base);
            // Objects are compared by identity, so even a copy with equal state would fail here.
            EXPECT_EQ(base.GetObject(), free->get_materialForRendering().GetObject()) << "under no mask";

            Ref<Mask> mask = MakeMask("Mask", canvas->get_gameObject(), base);
            Ref<Image> inside = MakeImage("Inside", mask->get_gameObject());
            inside->set_material(base);
            // One mask above gives reference 1 and read mask 1, so the graphic draws where the
            // lowest bit is set. kKeep with write mask 0 leaves the stencil as it was.
            ExpectEntry(inside->get_materialForRendering(), 1, StencilState::kKeep, StencilState::kEqual, 1, 0, 15, 1);
            // AdjustMaterial is asked directly, because get_materialForRendering on this graphic
            // would also bring in the mask's own writing variant.
            EXPECT_EQ(base.GetObject(), Cast<Image>(mask->get_graphic())->AdjustMaterial(base).GetObject()) << "the mask's own graphic tests nothing";

            Ref<Mask> nested = MakeMask("Nested", mask->get_gameObject(), base);
            Ref<Image> deeper = MakeImage("Deeper", nested->get_gameObject());
            deeper->set_material(base);
            // Two masks above contribute the bits 1 and 2, so the reference and read mask are both
            // 1 | 2 = 3 and both bits must be present.
            ExpectEntry(deeper->get_materialForRendering(), 3, StencilState::kKeep, StencilState::kEqual, 3, 0, 15, 1);
        }

        TEST_F(StencilMaskTest, EqualRequestsShareOneCountedVariantThatGoesWithItsLastHolder)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::Material> base = MakeBaseMaterial("Base", true);
            Ref<Mask> mask = MakeMask("Mask", canvas->get_gameObject(), base);
            Ref<Image> a = MakeImage("A", mask->get_gameObject()), b = MakeImage("B", mask->get_gameObject());
            a->set_material(base);
            b->set_material(base);
            Ref<TE::Material> variant = a->get_materialForRendering();
            EXPECT_EQ(variant.GetObject(), b->get_materialForRendering().GetObject());
            EXPECT_EQ(variant.GetObject(), a->get_materialForRendering().GetObject()) << "asking again holds no more";
            // Three requests were made but only A and B hold the variant, so the count is 2.
            EXPECT_EQ(2, EntryOf(variant)->count);
            // Disabling a graphic gives up its hold: the count goes from 2 to 1, then the entry
            // disappears at 0. The local reference to the variant still serves as the lookup key
            // after that.
            a->set_enabled(false);
            EXPECT_EQ(1, EntryOf(variant)->count);
            b->set_enabled(false);
            EXPECT_TRUE(EntryOf(variant).IsNull()) << "destroyed with its last holder";
        }

        TEST_F(StencilMaskTest, TheMaskWritesItsLevelsBitsAndPopsThemUpToTheEighthLevel)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::Material> base = MakeBaseMaterial("Base", true);
            Ref<Mask> first = MakeMask("Mask 0", canvas->get_gameObject(), base);
            // At the outermost level there is no outer bit to test, so the comparison is kAlways
            // and reference 1 is written with the full mask of 255.
            ExpectEntry(first->get_graphic()->get_materialForRendering(), 1, StencilState::kReplace, StencilState::kAlways, 255, 255, 15, 1);
            // The pop variant zeroes the stencil again, and its colour mask of 0 keeps it from
            // painting anything.
            ExpectEntry(first->m_UnmaskMaterial, 1, StencilState::kZero, StencilState::kAlways, 255, 255, 0, 1);
            first->set_showMaskGraphic(false);
            // Hiding the mask's graphic changes the colour mask alone, from 15 to 0. The stencil
            // is still written, so the mask keeps its shape for what lies below it.
            ExpectEntry(first->get_graphic()->get_materialForRendering(), 1, StencilState::kReplace, StencilState::kAlways, 255, 255, 0, 1);

            Ref<Mask> mask = first;
            // Each mask goes under the one before. With the first at depth 0, the loop ends with
            // the mask at depth 7, the eighth level.
            for (int32_t depth = 1; depth < 8; ++depth)
                mask = MakeMask(("Mask " + std::to_string(depth)).c_str(), mask->get_gameObject(), base);
            // The eighth level's own bit is 1 << 7 = 128, so its reference is 128 | 127 = 255.
            // Reading through 127 compares just the seven outer bits, so it writes where all the
            // outer masks passed.
            ExpectEntry(mask->get_graphic()->get_materialForRendering(), 255, StencilState::kReplace, StencilState::kEqual, 127, 255, 15, 1);
            // Popping writes 127 back, which drops the bit 128 and keeps the seven outer levels.
            ExpectEntry(mask->m_UnmaskMaterial, 127, StencilState::kReplace, StencilState::kEqual, 127, 255, 0, 1);

            Ref<Mask> tooDeep = MakeMask("Mask 8", mask->get_gameObject(), base);
            // Emptied so that the count below covers only what the next request logs.
            Logged().clear();
            // Eight levels use up all the bits of 255, so a ninth gets the base material back,
            // with one error that names its object.
            EXPECT_EQ(base.GetObject(), tooDeep->get_graphic()->get_materialForRendering().GetObject());
            ASSERT_EQ(1u, Logged().size());
            EXPECT_EQ(TE::LogType::Error, Logged()[0].type);
            EXPECT_NE(std::string::npos, Logged()[0].text.find("Mask 8"));
            EXPECT_EQ(IdOf(tooDeep->get_gameObject()), Logged()[0].context);
        }

        TEST_F(StencilMaskTest, AMaterialWithoutTheStencilPropertiesIsWarnedAboutAndKeptAndMaskableFalseDropsTheVariant)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<Mask> mask = MakeMask("Mask", canvas->get_gameObject(), MakeBaseMaterial("Base", true));
            Ref<Image> inside = MakeImage("Inside", mask->get_gameObject());
            Ref<TE::Material> plain = MakeBaseMaterial("Plain", false);
            inside->set_material(plain);
            Logged().clear();
            EXPECT_EQ(plain.GetObject(), inside->get_materialForRendering().GetObject());
            ASSERT_EQ(1u, Logged().size());
            EXPECT_EQ(TE::LogType::Warning, Logged()[0].type);
            EXPECT_NE(std::string::npos, Logged()[0].text.find("Plain"));
            // The reference property is the one named because the cache tests it first and reports
            // the first one lacking.
            EXPECT_NE(std::string::npos, Logged()[0].text.find(StencilProperties::kStencilRef));
            EXPECT_EQ(IdOf(plain), Logged()[0].context);

            Ref<TE::Material> base = MakeBaseMaterial("Masked", true);
            inside->set_material(base);
            // This shows that the base does become a variant under the mask, so getting it back at
            // the end is the effect of set_maskable(false).
            EXPECT_NE(base.GetObject(), inside->get_materialForRendering().GetObject());
            inside->set_maskable(false);
            // The switch has to mark the material dirty, or the graphic would go on drawing with
            // the variant it already has.
            EXPECT_TRUE(inside->get_materialDirty());
            EXPECT_EQ(base.GetObject(), inside->get_materialForRendering().GetObject());
        }
    }
}
