/*
 * Builds ready-made UI controls as small trees of game objects. A Create method makes the root and
 * its children, adds the graphics and the control's component, hands that component its parts, and
 * places the rects by anchors, offsets and sizes. The result has no parent yet; the caller
 * attaches it, and AttachToParent then passes the parent's layer down the tree. Sprites come from
 * the Resources record, while sizes and colours are shared constants, so the controls match one
 * another.
 */
#include "Scripts/UI/Factory/StandardControlFactory.h"

#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Dropdown.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/RawImage.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Masking/Mask.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;
    using Factory = StandardControlFactory;

    namespace
    {
        constexpr int32_t kItalic = 2;
        // Shared by the dropdown and the scroll view, so their bars keep the same distance from
        // the viewport.
        constexpr float kScrollbarSpacing = -3;
        // Channels are fractions of 1: 245 / 255 is about 0.96, a grey close to white.
        const TE::Color kItemBackgroundColor(245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1);

        Ref<String> Name(const char* name) { return String::NewFromUTF8(name); }

        // Works for objects that were given a RectTransform, as CreateRoot and CreateChild do; the
        // cast relies on it.
        Ref<TE::RectTransform> RectOf(const Ref<TE::GameObject>& object) { return Cast<TE::RectTransform>(object->get_transform()); }

        // The rect's anchors, then (optionally) its size delta.
        void Anchor(const Ref<TE::GameObject>& object, TE::Vector2 min, TE::Vector2 max)
        {
            // The size delta is not touched. It is measured against the area between the anchors,
            // so callers that move the anchors usually set the size as well.
            Ref<TE::RectTransform> rect = RectOf(object);
            rect->set_anchorMin(min);
            rect->set_anchorMax(max);
        }

        // With anchors at the parent's corners and a size delta of zero, the rect is exactly as
        // large as the parent and follows its size. The anchored position is left as it is.
        void Stretch(const Ref<TE::GameObject>& object)
        {
            Anchor(object, TE::Vector2(0, 0), TE::Vector2(1, 1));
            RectOf(object)->set_sizeDelta(TE::Vector2(0, 0));
        }

        // The lower-left and upper-right corners' offsets from the anchors,
        // each kept while the other is set.
        void Offsets(const Ref<TE::GameObject>& object, TE::Vector2 offsetMin, TE::Vector2 offsetMax)
        {
            // Along one axis, with pivot 0.5, size 100, position 0 and offsets 23 and -5: the
            // lower edge is at -50, so it shifts by 73, giving size 27 and position 36.5. The
            // upper edge is then at 50 and shifts by -55, giving size -28 and position 9. Check: 9
            // + 14 = 23 and 9 - 14 = -5.
            Ref<TE::RectTransform> rect = RectOf(object);
            const TE::Vector2 pivot = rect->get_pivot();
            TE::Vector2 size = rect->get_sizeDelta();
            TE::Vector2 position = rect->get_anchoredPosition();
            // The lower-left corner lies size times pivot below the position; the shift is its way
            // to the wanted offset.
            const TE::Vector2 minShift = offsetMin - (position - TE::Vector2(size.x * pivot.x, size.y * pivot.y));
            size = size - minShift;
            // Moving the position by the part of the shift beyond the pivot keeps the upper-right
            // corner where it was.
            position = position + TE::Vector2(minShift.x * (1 - pivot.x), minShift.y * (1 - pivot.y));
            // Must use the size and position already corrected above; with the old values the
            // second corner would be wrong.
            const TE::Vector2 maxShift = offsetMax - (position + TE::Vector2(size.x * (1 - pivot.x), size.y * (1 - pivot.y)));
            size = size + maxShift;
            // Here the position moves by the pivot's own share, which holds the lower-left corner
            // just set.
            position = position + TE::Vector2(maxShift.x * pivot.x, maxShift.y * pivot.y);
            rect->set_sizeDelta(size);
            rect->set_anchoredPosition(position);
        }

        // A graphic draws through the canvas renderer of its object.
        template<class T>
        Ref<T> AddGraphic(const Ref<TE::GameObject>& object)
        {
            // The renderer goes on before the graphic that needs it, and an object that already
            // has one gets no second.
            if (object->GetComponent<TE::CanvasRenderer>() == nullptr)
                object->AddComponent<TE::CanvasRenderer>();
            return object->AddComponent<T>();
        }

        Ref<Image> AddImage(const Ref<TE::GameObject>& object, const Ref<TE::Sprite>& sprite, bool sliced)
        {
            Ref<Image> image = AddGraphic<Image>(object);
            image->set_sprite(sprite);
            // Without the flag the type stays at the image's own default, as for knobs, checkmarks
            // and arrows.
            if (sliced)
                image->set_type(ImageType::Sliced);
            return image;
        }

        // Callers that want the image's own default colour use the shorter form.
        Ref<Image> AddImage(const Ref<TE::GameObject>& object, const Ref<TE::Sprite>& sprite, bool sliced, TE::Color colour)
        {
            Ref<Image> image = AddImage(object, sprite, sliced);
            image->set_color(colour);
            return image;
        }

        // The defaults set colour and font but not the alignment, which callers choose afterwards
        // on the returned text.
        Ref<Text> AddText(const Ref<TE::GameObject>& object, const Ref<String>& content)
        {
            Ref<Text> text = AddGraphic<Text>(object);
            text->set_text(content);
            Factory::ApplyTextDefaults(text);
            return text;
        }

        // The vertical bar of a list: bottom to top along the parent's
        // right edge.
        void MakeVerticalBar(const Ref<TE::GameObject>& bar)
        {
            // Comes first because the rect values set below must win over what the change of
            // direction leaves in the rect.
            bar->GetComponent<Scrollbar>()->SetDirection(ScrollbarDirection::BottomToTop, true);
            Ref<TE::RectTransform> rect = RectOf(bar);
            rect->set_anchorMin(TE::Vector2(1, 0));
            rect->set_anchorMax(TE::Vector2(1, 1));
            rect->set_pivot(TE::Vector2(1, 1));
            // The width is kept as SetDirection left it. Zero height between anchors at 0 and 1
            // makes the bar as tall as its parent.
            rect->set_sizeDelta(TE::Vector2(rect->get_sizeDelta().x, 0));
        }

        Ref<TE::GameObject> ScrollbarUnder(const Factory::Resources& resources, const char* name, const Ref<TE::GameObject>& parent)
        {
            Ref<TE::GameObject> bar = Factory::CreateScrollbar(resources);
            bar->set_name(Name(name));
            // Attached once its own handle and sliding area exist, so they take the parent's layer
            // too.
            Factory::AttachToParent(bar, parent);
            return bar;
        }

        // A viewport showing only what lies inside its own masking image.
        void MakeViewport(const Ref<TE::GameObject>& viewport, const Factory::Resources& resources)
        {
            // The image serves as the shape of the mask and is not drawn itself.
            viewport->AddComponent<Mask>()->set_showMaskGraphic(false);
            AddImage(viewport, resources.mask, true);
        }
    }

    Ref<TE::GameObject> Factory::CreateRoot(const Ref<String>& name, TE::Vector2 size)
    {
        Ref<TE::GameObject> root = New<TE::GameObject>(name);
        // The size is a size delta; methods that then spread the anchors, such as CreatePanel,
        // must replace it.
        root->AddComponent<TE::RectTransform>()->set_sizeDelta(size);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateChild(const Ref<String>& name, const Ref<TE::GameObject>& parent)
    {
        Ref<TE::GameObject> child = New<TE::GameObject>(name);
        // Added before attaching, so AttachToParent already works on the rect transform.
        child->AddComponent<TE::RectTransform>();
        AttachToParent(child, parent);
        return child;
    }

    // Without a parent the child stays a root and keeps its layer.
    void Factory::AttachToParent(const Ref<TE::GameObject>& child, const Ref<TE::GameObject>& parent)
    {
        if (parent == nullptr)
            return;
        // False keeps the local values rather than the place in the world, so offsets and sizes
        // mean the same under the new parent.
        child->get_transform()->SetParent(parent->get_transform(), false);
        SetLayerRecursive(child, parent->get_layer());
    }

    // Goes through the whole tree below the object, so parts nested several levels deep, such as a
    // dropdown's item label, end up on the same layer.
    void Factory::SetLayerRecursive(const Ref<TE::GameObject>& object, int32_t layer)
    {
        object->set_layer(layer);
        Ref<TE::Transform> transform = object->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            SetLayerRecursive(transform->GetChild(i)->get_gameObject(), layer);
    }

    // Gives texts one colour and font. CreateInputField relies on the colour being set here when
    // it derives the hint's colour from the text.
    void Factory::ApplyTextDefaults(const Ref<Text>& text)
    {
        text->set_color(TextColor);
        text->AssignDefaultFont();
    }

    Ref<TE::GameObject> Factory::CreatePanel(Resources resources)
    {
        Ref<TE::GameObject> panel = CreateRoot(Name(UITexts::kFactoryPanel), ThickSize);
        Anchor(panel, TE::Vector2(0, 0), TE::Vector2(1, 1));
        RectOf(panel)->set_anchoredPosition(TE::Vector2(0, 0));
        // Replaces the size given to CreateRoot: with the anchors at the corners, zero means that
        // the panel fills its parent once attached.
        RectOf(panel)->set_sizeDelta(TE::Vector2(0, 0));
        AddImage(panel, resources.background, true, PanelColor);
        return panel;
    }

    Ref<TE::GameObject> Factory::CreateButton(Resources resources)
    {
        Ref<TE::GameObject> button = CreateRoot(Name(UITexts::kFactoryButton), ThickSize);
        Ref<TE::GameObject> label = CreateChild(Name(UITexts::kFactoryText), button);
        AddImage(button, resources.standard, true, SelectableColor);
        button->AddComponent<Button>();
        // The label shows the root's name, so one constant serves for both.
        AddText(label, button->get_name())->set_alignment(int32_t(TE::TextAnchor::MiddleCenter));
        // Covers the whole button, which makes the centred text sit in its middle.
        Stretch(label);
        return button;
    }

    // The record is unused; taking it gives the Create methods one common signature.
    Ref<TE::GameObject> Factory::CreateText(Resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryText), ThickSize);
        AddText(root, Name(UITexts::kFactoryInitialText));
        return root;
    }

    Ref<TE::GameObject> Factory::CreateImage(Resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryImage), ImageSize);
        // No sprite or colour is set, so the image starts with its own defaults.
        AddGraphic<Image>(root);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateRawImage(Resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryRawImage), ImageSize);
        AddGraphic<RawImage>(root);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateSlider(Resources resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactorySlider), ThinSize);
        Ref<TE::GameObject> background = CreateChild(Name(UITexts::kFactoryBackground), root);
        Ref<TE::GameObject> fillArea = CreateChild(Name(UITexts::kFactoryFillArea), root);
        Ref<TE::GameObject> fill = CreateChild(Name(UITexts::kFactoryFill), fillArea);
        Ref<TE::GameObject> slideArea = CreateChild(Name(UITexts::kFactoryHandleSlideArea), root);
        Ref<TE::GameObject> handle = CreateChild(Name(UITexts::kFactoryHandle), slideArea);
        AddImage(background, resources.background, true, SelectableColor);
        // The track takes the middle half of the height: a slider 20 high gets a track 10 high.
        Anchor(background, TE::Vector2(0, 0.25f), TE::Vector2(1, 0.75f));
        RectOf(background)->set_sizeDelta(TE::Vector2(0, 0));
        Anchor(fillArea, TE::Vector2(0, 0.25f), TE::Vector2(1, 0.75f));
        // With a centre pivot, position -5 and size -20 put the area 5 in from the left edge and
        // 15 in from the right.
        RectOf(fillArea)->set_anchoredPosition(TE::Vector2(-5, 0));
        RectOf(fillArea)->set_sizeDelta(TE::Vector2(-20, 0));
        AddImage(fill, resources.standard, true, SelectableColor);
        // 10 wider than its anchors, so with a centre pivot the fill reaches 5 past them on each
        // side. Inside its area that starts it at the slider's left edge and, when full, ends it
        // 10 before the right edge, where the handle's area ends too.
        RectOf(fill)->set_sizeDelta(TE::Vector2(10, 0));
        // 20 narrower than the slider, which is 10 at each end with a centre pivot: half the width
        // of the handle.
        RectOf(slideArea)->set_sizeDelta(TE::Vector2(-20, 0));
        Anchor(slideArea, TE::Vector2(0, 0), TE::Vector2(1, 1));
        Ref<Image> handleImage = AddImage(handle, resources.knob, false, SelectableColor);
        // At an end of its area a handle centred there sticks out by 10 and so just touches the
        // slider's edge.
        RectOf(handle)->set_sizeDelta(TE::Vector2(20, 0));
        Ref<Slider> slider = root->AddComponent<Slider>();
        slider->set_fillRect(RectOf(fill));
        slider->set_handleRect(RectOf(handle));
        // The handle's image, not the track's, is the graphic the slider acts on as its target.
        slider->set_targetGraphic(handleImage);
        slider->set_direction(SliderDirection::LeftToRight);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateScrollbar(Resources resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryScrollbar), ThinSize);
        Ref<TE::GameObject> slidingArea = CreateChild(Name(UITexts::kFactorySlidingArea), root);
        Ref<TE::GameObject> handle = CreateChild(Name(UITexts::kFactoryHandle), slidingArea);
        // The background sits on the root itself, so unlike the slider there is no separate
        // background child.
        AddImage(root, resources.background, true, SelectableColor);
        Ref<Image> handleImage = AddImage(handle, resources.standard, true, SelectableColor);
        // Leaves a border of 10 on each side, which the handle's extra size below makes up for.
        RectOf(slidingArea)->set_sizeDelta(TE::Vector2(-20, -20));
        Anchor(slidingArea, TE::Vector2(0, 0), TE::Vector2(1, 1));
        // 20 larger than its anchors on both axes cancels the area's -20: with the anchors fully
        // open the handle covers the whole bar.
        RectOf(handle)->set_sizeDelta(TE::Vector2(20, 20));
        // The direction is left at its default here; MakeVerticalBar turns the bars that have to
        // stand upright.
        Ref<Scrollbar> bar = root->AddComponent<Scrollbar>();
        bar->set_handleRect(RectOf(handle));
        bar->set_targetGraphic(handleImage);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateToggle(Resources resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryToggle), ThinSize);
        Ref<TE::GameObject> background = CreateChild(Name(UITexts::kFactoryBackground), root);
        Ref<TE::GameObject> checkmark = CreateChild(Name(UITexts::kFactoryCheckmark), background);
        Ref<TE::GameObject> label = CreateChild(Name(UITexts::kFactoryLabel), root);
        Ref<Toggle> toggle = root->AddComponent<Toggle>();
        toggle->set_isOn(true);
        Ref<Image> backgroundImage = AddImage(background, resources.standard, true, SelectableColor);
        Ref<Image> checkImage = AddImage(checkmark, resources.checkmark, false);
        AddText(label, root->get_name());
        // Two different roles: the checkmark is the graphic that belongs to the toggle's state,
        // and the box is the target graphic.
        toggle->graphic = checkImage;
        toggle->set_targetGraphic(backgroundImage);
        // Both anchors lie in the upper-left corner, so the box keeps its size when the toggle
        // grows. With a centre pivot, centre (10, -10) and size 20 make it fill the first 20 units
        // to the right and down.
        Anchor(background, TE::Vector2(0, 1), TE::Vector2(0, 1));
        RectOf(background)->set_anchoredPosition(TE::Vector2(10, -10));
        RectOf(background)->set_sizeDelta(TE::Vector2(20, 20));
        Anchor(checkmark, TE::Vector2(0.5f, 0.5f), TE::Vector2(0.5f, 0.5f));
        RectOf(checkmark)->set_anchoredPosition(TE::Vector2(0, 0));
        RectOf(checkmark)->set_sizeDelta(TE::Vector2(20, 20));
        Anchor(label, TE::Vector2(0, 0), TE::Vector2(1, 1));
        // The label begins at 23, which is 3 past the 20 wide box, and ends 5 before the right
        // edge, with 1 free below and 2 above.
        Offsets(label, TE::Vector2(23, 1), TE::Vector2(-5, -2));
        return root;
    }

    Ref<TE::GameObject> Factory::CreateInputField(Resources resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryInputField), ThickSize);
        Ref<TE::GameObject> placeholder = CreateChild(Name(UITexts::kFactoryPlaceholder), root);
        Ref<TE::GameObject> textObject = CreateChild(Name(UITexts::kFactoryText), root);
        AddImage(root, resources.inputField, true, SelectableColor);
        Ref<InputField> field = root->AddComponent<InputField>();
        Ref<Text> text = AddText(textObject, String::NewFromUTF8(""));
        // Typed markup is to appear as typed, not be applied as formatting.
        text->set_richText(false);
        Ref<Text> hint = AddGraphic<Text>(placeholder);
        hint->set_text(Name(UITexts::kFactoryPlaceholderText));
        hint->set_fontStyle(kItalic);
        // Read after AddText has applied the default colour. Halving the alpha, say from 1 to 0.5,
        // makes the hint a fainter version of the real text.
        TE::Color faded = text->get_color();
        faded.a *= 0.5f;
        hint->set_color(faded);
        for (const Ref<TE::GameObject>& child : { textObject, placeholder })
        {
            // The offsets are counted from the anchors, so the anchors have to be spread first.
            // Text and hint get the same rect, and typed text appears where the hint stood: 10 in
            // from the sides, 6 from the bottom and 7 from the top.
            Stretch(child);
            Offsets(child, TE::Vector2(10, 6), TE::Vector2(-10, -7));
        }
        field->set_textComponent(text);
        field->set_placeholder(hint);
        return root;
    }

    // The list is a nested tree: the template holds the viewport and the bar, the viewport holds
    // the content, and the content holds one item with background, checkmark and label. The parts
    // are built and wired first and placed in the second half.
    Ref<TE::GameObject> Factory::CreateDropdown(Resources resources)
    {
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryDropdown), ThickSize);
        Ref<TE::GameObject> label = CreateChild(Name(UITexts::kFactoryLabel), root);
        Ref<TE::GameObject> arrow = CreateChild(Name(UITexts::kFactoryArrow), root);
        Ref<TE::GameObject> templ = CreateChild(Name(UITexts::kFactoryTemplate), root);
        Ref<TE::GameObject> viewport = CreateChild(Name(UITexts::kFactoryViewport), templ);
        Ref<TE::GameObject> content = CreateChild(Name(UITexts::kFactoryContent), viewport);
        Ref<TE::GameObject> item = CreateChild(Name(UITexts::kFactoryItem), content);
        Ref<TE::GameObject> itemBackground = CreateChild(Name(UITexts::kFactoryItemBackground), item);
        Ref<TE::GameObject> itemCheckmark = CreateChild(Name(UITexts::kFactoryItemCheckmark), item);
        Ref<TE::GameObject> itemLabel = CreateChild(Name(UITexts::kFactoryItemLabel), item);
        // The bar is a child of the template and not of the viewport, so the viewport's mask does
        // not clip it.
        Ref<TE::GameObject> bar = ScrollbarUnder(resources, UITexts::kFactoryScrollbar, templ);
        MakeVerticalBar(bar);

        Ref<Text> itemText = AddText(itemLabel, String::NewFromUTF8(""));
        itemText->set_alignment(int32_t(TE::TextAnchor::MiddleLeft));
        Ref<Image> itemBackgroundImage = AddGraphic<Image>(itemBackground);
        itemBackgroundImage->set_color(kItemBackgroundColor);
        Ref<Image> itemCheckImage = AddImage(itemCheckmark, resources.checkmark, false);
        Ref<Toggle> itemToggle = item->AddComponent<Toggle>();
        itemToggle->set_targetGraphic(itemBackgroundImage);
        itemToggle->graphic = itemCheckImage;
        // The item starts checked, with its checkmark already assigned.
        itemToggle->set_isOn(true);

        AddImage(templ, resources.standard, true);
        Ref<ScrollRect> scroll = templ->AddComponent<ScrollRect>();
        scroll->set_content(RectOf(content));
        scroll->set_viewport(RectOf(viewport));
        // The list scrolls up and down, so just the vertical bar is connected.
        scroll->set_horizontal(false);
        scroll->set_movement(ScrollMovement::Clamped);
        scroll->set_verticalScrollbar(bar->GetComponent<Scrollbar>());
        scroll->set_verticalScrollbarVisibility(ScrollbarVisibility::WhenNeededExpandViewport);
        scroll->set_verticalScrollbarSpacing(kScrollbarSpacing);
        MakeViewport(viewport, resources);

        Ref<Text> caption = AddText(label, String::NewFromUTF8(""));
        caption->set_alignment(int32_t(TE::TextAnchor::MiddleLeft));
        AddImage(arrow, resources.dropdown, false);
        Ref<Image> rootImage = AddImage(root, resources.standard, true, SelectableColor);
        Ref<Dropdown> dropdown = root->AddComponent<Dropdown>();
        dropdown->set_targetGraphic(rootImage);
        dropdown->set_template(RectOf(templ));
        dropdown->set_captionText(caption);
        dropdown->set_itemText(itemText);
        // Gives the item a sample text; it needs at least one entry in the option table.
        itemText->set_text(Name(UITexts::kFactoryOptionTexts[0]));
        for (const char* option : UITexts::kFactoryOptionTexts)
            dropdown->get_options()->Add(New<OptionData>(Name(option)));
        // Comes after the caption and the options are in place, because it fills the caption from
        // the selected option.
        dropdown->RefreshShownValue();

        Anchor(label, TE::Vector2(0, 0), TE::Vector2(1, 1));
        // The right offset of 25 is just where the arrow begins: its centre lies 15 from the right
        // edge and it is 20 wide, so it covers 5 to 25.
        Offsets(label, TE::Vector2(10, 6), TE::Vector2(-25, -7));
        Anchor(arrow, TE::Vector2(1, 0.5f), TE::Vector2(1, 0.5f));
        RectOf(arrow)->set_sizeDelta(TE::Vector2(20, 20));
        RectOf(arrow)->set_anchoredPosition(TE::Vector2(-15, 0));
        // The anchors run along the dropdown's bottom edge and the pivot is at the template's top,
        // so the list hangs down from there. It is 150 high, as the anchors have no height of
        // their own, and overlaps the control by 2.
        Anchor(templ, TE::Vector2(0, 0), TE::Vector2(1, 0));
        RectOf(templ)->set_pivot(TE::Vector2(0.5f, 1));
        RectOf(templ)->set_anchoredPosition(TE::Vector2(0, 2));
        RectOf(templ)->set_sizeDelta(TE::Vector2(0, 150));
        Anchor(viewport, TE::Vector2(0, 0), TE::Vector2(1, 1));
        // Keeps 18 free for the bar. The pivot on the left puts that whole strip on the right
        // side.
        RectOf(viewport)->set_sizeDelta(TE::Vector2(-18, 0));
        RectOf(viewport)->set_pivot(TE::Vector2(0, 1));
        // Anchored and pivoted at the top, so a taller content grows downwards and its first row
        // stays in place.
        Anchor(content, TE::Vector2(0, 1), TE::Vector2(1, 1));
        RectOf(content)->set_pivot(TE::Vector2(0.5f, 1));
        RectOf(content)->set_anchoredPosition(TE::Vector2(0, 0));
        RectOf(content)->set_sizeDelta(TE::Vector2(0, 28));
        // A row 20 high centred in content 28 high leaves 4 above and 4 below.
        Anchor(item, TE::Vector2(0, 0.5f), TE::Vector2(1, 0.5f));
        RectOf(item)->set_sizeDelta(TE::Vector2(0, 20));
        Stretch(itemBackground);
        Anchor(itemCheckmark, TE::Vector2(0, 0.5f), TE::Vector2(0, 0.5f));
        RectOf(itemCheckmark)->set_sizeDelta(TE::Vector2(20, 20));
        // Centre 10 and width 20 make the checkmark cover 0 to 20, and the item's label begins at
        // 20.
        RectOf(itemCheckmark)->set_anchoredPosition(TE::Vector2(10, 0));
        Anchor(itemLabel, TE::Vector2(0, 0), TE::Vector2(1, 1));
        Offsets(itemLabel, TE::Vector2(20, 1), TE::Vector2(-10, -2));
        // Hides the whole list with its item and bar, so the closed control shows its own image,
        // the caption and the arrow.
        templ->SetActive(false);
        return root;
    }

    Ref<TE::GameObject> Factory::CreateScrollView(Resources resources)
    {
        // Has its own size, as the shared control sizes are not used for it.
        Ref<TE::GameObject> root = CreateRoot(Name(UITexts::kFactoryScrollView), TE::Vector2(200, 200));
        Ref<TE::GameObject> viewport = CreateChild(Name(UITexts::kFactoryViewport), root);
        Ref<TE::GameObject> content = CreateChild(Name(UITexts::kFactoryContent), viewport);
        // Both bars are children of the root beside the viewport, so its mask does not cut them
        // off.
        Ref<TE::GameObject> horizontal = ScrollbarUnder(resources, UITexts::kFactoryHorizontalScrollbar, root);
        Ref<TE::GameObject> vertical = ScrollbarUnder(resources, UITexts::kFactoryVerticalScrollbar, root);
        Ref<TE::RectTransform> horizontalRect = RectOf(horizontal);
        horizontalRect->set_anchorMin(TE::Vector2(0, 0));
        horizontalRect->set_anchorMax(TE::Vector2(1, 0));
        horizontalRect->set_pivot(TE::Vector2(0, 0));
        // Zero width between anchors at 0 and 1 spans the bottom edge, while the height stays as
        // CreateScrollbar made it.
        horizontalRect->set_sizeDelta(TE::Vector2(0, horizontalRect->get_sizeDelta().y));
        MakeVerticalBar(vertical);
        // Fills the root without setting space aside for the bars, unlike the dropdown's viewport.
        Stretch(viewport);
        RectOf(viewport)->set_pivot(TE::Vector2(0, 1));
        Anchor(content, TE::Vector2(0, 1), TE::Vector2(1, 1));
        // 300 high in a view of 200 leaves 100 to scroll. The width equals the viewport's, so
        // sideways there is nothing to scroll until the content is widened.
        RectOf(content)->set_sizeDelta(TE::Vector2(0, 300));
        RectOf(content)->set_pivot(TE::Vector2(0, 1));
        // Neither direction is switched off, so the content can move both ways and two bars are
        // connected.
        Ref<ScrollRect> scroll = root->AddComponent<ScrollRect>();
        scroll->set_content(RectOf(content));
        scroll->set_viewport(RectOf(viewport));
        scroll->set_horizontalScrollbar(horizontal->GetComponent<Scrollbar>());
        scroll->set_verticalScrollbar(vertical->GetComponent<Scrollbar>());
        scroll->set_horizontalScrollbarVisibility(ScrollbarVisibility::WhenNeededExpandViewport);
        scroll->set_verticalScrollbarVisibility(ScrollbarVisibility::WhenNeededExpandViewport);
        scroll->set_horizontalScrollbarSpacing(kScrollbarSpacing);
        scroll->set_verticalScrollbarSpacing(kScrollbarSpacing);
        AddImage(root, resources.background, true, PanelColor);
        MakeViewport(viewport, resources);
        return root;
    }
}
