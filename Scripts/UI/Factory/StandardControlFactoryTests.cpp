// The standard control factory: every hierarchy from an empty resources
// record, a button's label, the drop-down's parts, the layers of attached
// objects, and the sprites taken from the record.
#include <functional>
#include "Scripts/UI/Controls/Dropdown.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Factory/StandardControlFactory.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Masking/Mask.h"

namespace UICoreTests
{
    namespace
    {
        using Factory = StandardControlFactory;

        // Fixture that collects the roots a case builds, so that cases need no cleanup code of
        // their own and a case left early by a failed ASSERT is still cleaned up.
        class FactoryTest : public UICoreTest
        {
        protected:
            // The factory's roots are unparented: each goes with the case.
            void SetUp() override
            {
                // The base set-up runs first and the base tear-down last, so the roots are created
                // and destroyed while the base fixture's environment is up.
                UICoreTest::SetUp();
                s_Made = New<List<Ref<TE::GameObject>>>();
            }

            void TearDown() override
            {
                // Made also stores a null root, since it registers before the case has checked the
                // result; such entries are skipped here.
                for (int32_t i = 0; i < s_Made.Get()->get_Count(); ++i)
                    if (Ref<TE::GameObject> root = s_Made.Get()->get_Item(i); root != nullptr)
                        TE::Object::DestroyImmediate(root);
                // The list is static and would outlive the fixture object, so it is dropped
                // explicitly; the next SetUp makes a fresh one.
                s_Made = Ref<List<Ref<TE::GameObject>>>();
                UICoreTest::TearDown();
            }

            // Returns its argument so that a factory call can be wrapped in place, as in
            // Made(Factory::CreateButton(resources)).
            static Ref<TE::GameObject> Made(const Ref<TE::GameObject>& root)
            {
                s_Made.Get()->Add(root);
                return root;
            }

            // The characters are copied into a std::string because the converted text is a
            // temporary that ends with this expression.
            static std::string NameOf(const Ref<TE::GameObject>& object) { return ScriptStringToUTF8(object->get_name()).c_str(); }

            // Every object of the tree, depth first.
            static void Visit(const Ref<TE::Transform>& t, const std::function<void(const Ref<TE::GameObject>&)>& each)
            {
                // The parent is reported before its children. The walk follows transforms and does
                // not look at the active state, so the objects of an inactive drop-down template
                // are visited too.
                each(t->get_gameObject());
                for (int32_t i = 0; i < t->get_childCount(); ++i)
                    Visit(t->GetChild(i), each);
            }

            static inline StaticRef<List<Ref<TE::GameObject>>> s_Made;
        };

        using CreateOperation = Ref<TE::GameObject> (*)(Factory::Resources);
        // The eleven builders that take a Resources record share one signature, which lets a
        // single loop run them all. A new builder is covered by that loop only once it is added
        // here.
        const CreateOperation kCreates[] = { &Factory::CreatePanel, &Factory::CreateButton, &Factory::CreateText, &Factory::CreateImage,
            &Factory::CreateRawImage, &Factory::CreateSlider, &Factory::CreateScrollbar, &Factory::CreateToggle, &Factory::CreateInputField,
            &Factory::CreateDropdown, &Factory::CreateScrollView };

        TEST_F(FactoryTest, AnEmptyRecordBuildsEveryHierarchyUnparentedOnTheDefaultLayer)
        {
            for (CreateOperation create : kCreates)
            {
                // Registered before the null check below, so a root is cleaned up whatever the
                // later checks find.
                Ref<TE::GameObject> root = Made(create(Factory::Resources{}));
                ASSERT_TRUE(root != nullptr);
                EXPECT_TRUE(root->get_transform()->get_parent() == nullptr) << NameOf(root);
                // The root's name goes into the message because the same callback runs for all
                // eleven hierarchies.
                Visit(root->get_transform(), [&](const Ref<TE::GameObject>& object) {
                    EXPECT_EQ(0, object->get_layer()) << NameOf(root) << "/" << NameOf(object);
                    // Objects without an Image are passed over; those with one must have no
                    // sprite, as the record supplied none.
                    if (Ref<Image> image = object->GetComponent<Image>(); image != nullptr)
                        EXPECT_TRUE(image->get_sprite() == nullptr) << NameOf(object);
                });
            }
            // Checked once after the loop, so it covers all the builders. Neither count can be
            // negative, so a sum of 0 means both are 0.
            EXPECT_EQ(0, CountLogged(TE::LogType::Error) + CountLogged(TE::LogType::Exception));
        }

        TEST_F(FactoryTest, AButtonsLabelReadsItsNameAndTheRecordsSpritesGoWhereTheyBelong)
        {
            // Only two fields are filled; the others stay none, which the builders accept.
            Factory::Resources resources;
            resources.standard = New<TE::Sprite>();
            resources.knob = New<TE::Sprite>();
            Ref<TE::GameObject> button = Made(Factory::CreateButton(resources));
            // The label is found by position, as the button's first child, so a change in child
            // order breaks this lookup.
            Ref<TarvoUI::Text> label = button->get_transform()->GetChild(0)->get_gameObject()->GetComponent<TarvoUI::Text>();
            ASSERT_TRUE(label != nullptr);
            EXPECT_EQ(NameOf(button), std::string(ScriptStringToUTF8(label->get_text()).c_str()));
            EXPECT_TRUE(TE::Object::op_Equality(button->GetComponent<Image>()->get_sprite(), resources.standard));
            Ref<TE::GameObject> slider = Made(Factory::CreateSlider(resources));
            // Also by position: the slider's third child holds the handle as its first child.
            Ref<TE::GameObject> handle = slider->get_transform()->GetChild(2)->GetChild(0)->get_gameObject();
            EXPECT_TRUE(TE::Object::op_Equality(handle->GetComponent<Image>()->get_sprite(), resources.knob));
        }

        TEST_F(FactoryTest, ADropdownShowsItsFirstOptionOverAnInactiveTemplateWithAnItemAMaskedViewportAndAVerticalBar)
        {
            Ref<TE::GameObject> root = Made(Factory::CreateDropdown(Factory::Resources{}));
            Ref<Dropdown> dropdown = root->GetComponent<Dropdown>();
            ASSERT_TRUE(dropdown != nullptr);
            EXPECT_EQ(UITexts::kFactoryOptionTexts[0], std::string(ScriptStringToUTF8(dropdown->get_captionText()->get_text()).c_str()));
            // The drop-down starts with three options, and the caption checked above is the text
            // at index 0.
            EXPECT_EQ(3, dropdown->get_options()->get_Count());
            Ref<TE::RectTransform> templ = dropdown->get_template();
            ASSERT_TRUE(templ != nullptr);
            // The template itself must be switched off; activeSelf reads its own flag, not one
            // inherited from a parent.
            EXPECT_FALSE(templ->get_gameObject()->get_activeSelf());
            Ref<ScrollRect> scroll = templ->get_gameObject()->GetComponent<ScrollRect>();
            ASSERT_TRUE(scroll != nullptr);
            // The mask sits on the viewport object, which is reached through the scroll rect
            // rather than by child index.
            Ref<Mask> mask = scroll->get_viewport()->get_gameObject()->GetComponent<Mask>();
            ASSERT_TRUE(mask != nullptr);
            EXPECT_FALSE(mask->get_showMaskGraphic());
            ASSERT_TRUE(scroll->get_verticalScrollbar() != nullptr);
            EXPECT_EQ(ScrollbarDirection::BottomToTop, scroll->get_verticalScrollbar()->get_direction());
            EXPECT_TRUE(scroll->get_horizontalScrollbar() == nullptr);
            // Exactly one child is required before GetChild(0) is used: the single item,
            // recognised by its Toggle.
            Ref<TE::Transform> content = scroll->get_content();
            ASSERT_EQ(1, content->get_childCount());
            EXPECT_TRUE(content->GetChild(0)->get_gameObject()->GetComponent<Toggle>() != nullptr) << "the item";
        }

        TEST_F(FactoryTest, AttachedObjectsTakeTheLayerOfWhatTheyAreAttachedTo)
        {
            Ref<TE::GameObject> parent = MakeGameObject("Parent");
            // Any layer other than the default 0 would do; with 0 the checks would pass even if
            // nothing were copied.
            parent->set_layer(5);
            // Not passed to Made, which is for roots that have no parent.
            Ref<TE::GameObject> child = Factory::CreateChild(GameTests::Text("Child"), parent);
            EXPECT_EQ(5, child->get_layer());
            // Built on layer 0 throughout, as the first case checks, so each 5 found below must
            // come from the attachment.
            Ref<TE::GameObject> dropdown = Made(Factory::CreateDropdown(Factory::Resources{}));
            Factory::AttachToParent(dropdown, parent);
            // Counts the callbacks so that the layer check cannot pass on a nearly empty tree: a
            // lone root would give 1, and at least 11 are needed.
            int32_t visited = 0;
            Visit(dropdown->get_transform(), [&](const Ref<TE::GameObject>& object) {
                EXPECT_EQ(5, object->get_layer()) << NameOf(object);
                ++visited;
            });
            EXPECT_GT(visited, 10) << "the template's objects too";
        }
    }
}
