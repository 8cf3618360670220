/*
 * Drives a dropdown from opening to teardown. Show checks the template once, copies it into a
 * list, adds one item per option, sizes and places the result, then starts a fade and puts a
 * blocker behind it. A toggled item reports through DropdownItem to OnItemToggled, which sets the
 * value and calls Hide. Hide fades the list out and leaves DestroyList to a coroutine, or calls it
 * at once when the dropdown is inactive. m_ListInstance ties these steps together: while it is
 * set, a list exists and Show refuses to open another.
 */
#include "Scripts/UI/Controls/Dropdown.h"

#include <algorithm>
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/GraphicRaycaster.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Keeps a component that is already on the object, so settings made on the template by
        // hand survive and no second copy is added.
        template<class T>
        Ref<T> GetOrAdd(const Ref<TE::GameObject>& object)
        {
            Ref<T> existing = object->GetComponent<T>();
            return existing != nullptr ? existing : object->AddComponent<T>();
        }

        // Walks up the parents from the child, starting with the child itself, so a child equal to
        // the root counts as inside. A null child gives false.
        bool IsOnOrBelow(const Ref<TE::Transform>& child, const Ref<TE::Transform>& root)
        {
            for (Ref<TE::Transform> t = child; t != nullptr; t = t->get_parent())
                if (TE::Object::op_Equality(t, root))
                    return true;
            return false;
        }

        // The first component of the type on an active object of the tree.
        template<class T>
        Ref<T> FirstActiveInTree(const Ref<TE::GameObject>& root)
        {
            // The false argument leaves out inactive objects, so callers must activate the tree
            // before they search it.
            Ref<Array<Ref<T>>> found = root->GetComponentsInChildren<T>(false);
            return found->GetLength() > 0 ? found->Get(0) : Ref<T>();
        }

        // Joins two neighbouring items for keyboard and gamepad moves: down or right leads from
        // the earlier to the later one, up or left leads back. Show calls it pair by pair, so a
        // middle item is edited twice, first as current and then as previous.
        void LinkNavigation(const Ref<Toggle>& previous, const Ref<Toggle>& current)
        {
            // These are local copies, read afresh for each pair so that links written for the pair
            // before are kept. The edits take effect through the set_navigation calls below.
            Navigation before = previous->get_navigation();
            Navigation after = current->get_navigation();
            before.m_Mode = after.m_Mode = NavigationMode::Explicit;
            before.m_SelectOnDown = before.m_SelectOnRight = current;
            after.m_SelectOnLeft = after.m_SelectOnUp = previous;
            previous->set_navigation(before);
            current->set_navigation(after);
        }
    }

    // Hovering moves the event system's selection to the item, so pointer and keyboard work on the
    // same current item.
    void DropdownItem::OnPointerEnter(const Ref<PointerEventInfo>&)
    {
        if (Ref<EventSystem> system = EventSystem::get_current(); system != nullptr)
            system->SetSelected(get_gameObject());
    }

    // Once an item holds the selection, cancel arrives here rather than at the dropdown, so it is
    // passed up to close the list.
    void DropdownItem::OnCancel(const Ref<BaseEventInfo>&)
    {
        if (Ref<Dropdown> dropdown = GetComponentInParent<Dropdown>(); dropdown != nullptr)
            dropdown->Hide();
    }

    // The new state is ignored because switching an item off is a pick too: it happens when the
    // user chooses the item that is already on. OnItemToggled reads the state from the toggle
    // itself.
    void DropdownItem::ToggleChanged(bool)
    {
        if (Ref<Dropdown> dropdown = GetComponentInParent<Dropdown>(); dropdown != nullptr)
            dropdown->OnItemToggled(m_Toggle);
    }

    void Dropdown::Ctor()
    {
        m_Options = New<OptionDataList>();
        m_OnValueChanged = New<DropdownValueEvent>();
        m_Items = New<List<Ref<DropdownItem>>>();
        // One blank option serves all dropdowns as the caption for an empty option list, so only
        // the first constructor to run creates it.
        if (s_EmptyOption.Get().IsNull())
            s_EmptyOption = New<OptionData>();
        Selectable::Ctor();
    }

    void Dropdown::set_template(const Ref<TE::RectTransform>& value)
    {
        m_Template = value;
        RefreshShownValue();
    }

    void Dropdown::set_captionText(const Ref<Text>& value)
    {
        m_CaptionText = value;
        RefreshShownValue();
    }

    void Dropdown::set_captionImage(const Ref<Image>& value)
    {
        m_CaptionImage = value;
        RefreshShownValue();
    }

    void Dropdown::set_itemText(const Ref<Text>& value)
    {
        m_ItemText = value;
        RefreshShownValue();
    }

    void Dropdown::set_itemImage(const Ref<Image>& value)
    {
        m_ItemImage = value;
        RefreshShownValue();
    }

    // Swaps the inner list and keeps the reference. Later edits to that list are seen by the next
    // Show, but the caption follows only after RefreshShownValue.
    void Dropdown::set_options(const Ref<List<Ref<OptionData>>>& value)
    {
        m_Options->m_Options = value;
        RefreshShownValue();
    }

    void Dropdown::set_value(int32_t value)
    {
        const int32_t count = m_Options->m_Options->get_Count();
        // In play, setting the current value again or having no options ends here with no event.
        // Outside play the call carries on, so the caption is refreshed and the event raised even
        // then.
        if (TE::Application::get_isPlaying() && (value == m_Value || count == 0))
            return;
        // The inner max keeps the upper bound from falling below the lower one when there are no
        // options, as std::clamp requires. With 3 options, 7 becomes 2 and -3 becomes 0; with
        // none, the result is 0.
        m_Value = std::clamp(value, 0, std::max(0, count - 1));
        RefreshShownValue();
        // Runs last, so listeners find the value and the caption already updated.
        m_OnValueChanged->Invoke(m_Value);
    }

    // Copies the current option into whichever caption parts are set; both are optional. The
    // setters and option edits end here.
    void Dropdown::RefreshShownValue()
    {
        const int32_t count = m_Options->m_Options->get_Count();
        // The clamp is for display and leaves m_Value alone: with m_Value 5 and 3 options, option
        // 2 is shown while m_Value stays 5.
        Ref<OptionData> shown = count == 0 ? s_EmptyOption.Get() : m_Options->m_Options->get_Item(std::clamp(m_Value, 0, count - 1));
        // An option made from a sprite alone has a null text, which is swapped for a real string
        // before it reaches the caption.
        if (m_CaptionText != nullptr)
            m_CaptionText->set_text(shown->m_Text.IsNull() ? String::NewFromUTF8("") : shown->m_Text);
        if (m_CaptionImage != nullptr)
        {
            m_CaptionImage->set_sprite(shown->m_Image);
            // An image without a sprite is switched off rather than left showing a plain
            // rectangle.
            m_CaptionImage->set_enabled(shown->m_Image != nullptr);
        }
    }

    // Appends the caller's option objects themselves, so a later change to one of them also
    // changes this dropdown's option.
    void Dropdown::AddOptions(const Ref<List<Ref<OptionData>>>& options)
    {
        m_Options->m_Options->AddRange(options);
        RefreshShownValue();
    }

    void Dropdown::AddOptions(const Ref<List<Ref<String>>>& options)
    {
        for (int32_t i = 0; i < options->get_Count(); ++i)
            m_Options->m_Options->Add(New<OptionData>(options->get_Item(i)));
        RefreshShownValue();
    }

    void Dropdown::AddOptions(const Ref<List<Ref<TE::Sprite>>>& options)
    {
        for (int32_t i = 0; i < options->get_Count(); ++i)
            m_Options->m_Options->Add(New<OptionData>(options->get_Item(i)));
        RefreshShownValue();
    }

    // Empties the list in place, so a list handed in through set_options is emptied for its owner
    // as well. m_Value is not reset.
    void Dropdown::ClearOptions()
    {
        m_Options->m_Options->Clear();
        RefreshShownValue();
    }

    void Dropdown::Awake()
    {
        Selectable::Awake();
        // The fades run through this driver, so Awake must come before the first Show or Hide that
        // has a list to fade.
        m_AlphaTweener = New<TweenDriver<FloatTween>>();
        m_AlphaTweener->Init(RefTo(this));
        if (m_CaptionImage != nullptr)
            m_CaptionImage->set_enabled(m_CaptionImage->get_sprite() != nullptr);
        // The template is only a pattern to copy and stays hidden except while SetupTemplate or
        // Show is working on it.
        if (m_Template != nullptr)
            m_Template->get_gameObject()->SetActive(false);
    }

    // Checks that the template can serve as a list and fits it with the components that each copy
    // needs. After a refusal m_TemplateValid stays false, so the next Show checks again and logs
    // again; after a success Show skips this step.
    void Dropdown::SetupTemplate()
    {
        m_TemplateValid = false;
        if (m_Template == nullptr)
        {
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(UITexts::kDropdownNoTemplate), RefTo(this));
            return;
        }
        Ref<TE::GameObject> templateObject = m_Template->get_gameObject();
        // The toggle search passes over inactive objects, and Awake has hidden the template, so it
        // must be active first. Both ways out below hide it again.
        templateObject->SetActive(true);
        Ref<Toggle> toggle = FirstActiveInTree<Toggle>(templateObject);
        m_TemplateValid = true;
        const char* refusal = nullptr;
        // The order of these tests matters: the first one rules out a null toggle, which the later
        // ones dereference. A toggle on the template itself is refused because the item must be a
        // separate object below the panel.
        if (toggle == nullptr || TE::Object::op_Equality(toggle->get_transform(), m_Template))
            refusal = UITexts::kDropdownNoItemToggle;
        else if (As<TE::RectTransform>(toggle->get_transform()->get_parent()) == nullptr)
            refusal = UITexts::kDropdownItemParentNotRect;
        else if (m_ItemText != nullptr && !IsOnOrBelow(m_ItemText->get_transform(), toggle->get_transform()))
            refusal = UITexts::kDropdownItemTextOutside;
        else if (m_ItemImage != nullptr && !IsOnOrBelow(m_ItemImage->get_transform(), toggle->get_transform()))
            refusal = UITexts::kDropdownItemImageOutside;
        if (refusal != nullptr)
        {
            m_TemplateValid = false;
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(refusal), m_Template);
            templateObject->SetActive(false);
            return;
        }
        // Marks the toggle's object as the item pattern. Show finds this component again in the
        // copied list and clones it for each option.
        Ref<DropdownItem> item = toggle->get_gameObject()->AddComponent<DropdownItem>();
        item->m_Text = m_ItemText;
        item->m_Image = m_ItemImage;
        item->m_Toggle = toggle;
        item->m_RectTransform = As<TE::RectTransform>(toggle->get_transform());
        // The canvas, raycaster and canvas group are put on the template so that every list copied
        // from it has them. CreateBlocker reads the canvas for its sorting, and the fade works on
        // the canvas group.
        Ref<TE::Canvas> canvas = GetOrAdd<TE::Canvas>(templateObject);
        canvas->set_overrideSorting(true);
        canvas->set_sortingOrder(kListSortingOrder);
        GetOrAdd<GraphicRaycaster>(templateObject);
        GetOrAdd<TE::CanvasGroup>(templateObject);
        templateObject->SetActive(false);
        m_TemplateValid = true;
    }

    // Opens the list. It does nothing when the dropdown is inactive or not interactable, or while
    // an earlier list still exists, including one that is fading out. The geometry steps depend on
    // their order: measure, fill, resize, flip, then place the items.
    void Dropdown::Show()
    {
        if (!IsActive() || !IsInteractable() || m_ListInstance != nullptr)
            return;
        if (!m_TemplateValid)
        {
            SetupTemplate();
            if (!m_TemplateValid)
                return;
        }
        Ref<Array<Ref<TE::Canvas>>> canvases = GetComponentsInParent<TE::Canvas>(false);
        if (canvases->GetLength() == 0)
            return;
        // The first canvas found serves as the bounds for flipping the list and as the parent of
        // the blocker.
        Ref<TE::Canvas> rootCanvas = canvases->Get(0);
        Ref<TE::GameObject> templateObject = m_Template->get_gameObject();
        templateObject->SetActive(true);
        // From here on the list counts as open, and further Show calls return early until
        // DestroyList clears the field.
        m_ListInstance = CreateListInstance(templateObject);
        m_ListInstance->set_name(String::NewFromUTF8(UITexts::kDropdownListName));
        m_ListInstance->SetActive(true);
        Ref<TE::RectTransform> listRect = As<TE::RectTransform>(m_ListInstance->get_transform());
        listRect->SetParent(m_Template->get_parent(), false);

        Ref<DropdownItem> itemTemplate = FirstActiveInTree<DropdownItem>(m_ListInstance);
        if (itemTemplate == nullptr)
            return;
        Ref<TE::RectTransform> content = As<TE::RectTransform>(itemTemplate->m_RectTransform->get_parent());
        itemTemplate->m_RectTransform->get_gameObject()->SetActive(true);
        // The measurements are taken before any item is added, because the content is resized
        // further down and the padding could no longer be read from it.
        const TE::Rect contentRect = content->get_rect();
        const TE::Rect itemRect = itemTemplate->m_RectTransform->get_rect();
        const TE::Vector3 local = itemTemplate->m_RectTransform->get_localPosition();
        const TE::Vector2 shift(local.x, local.y);
        // The padding between item and content edges, in content space. With content y from -28 to
        // 0, an item y from -10 to 10 and a local y of -14, offsetMin.y is -10 + 28 - 14 = 4 and
        // offsetMax.y is 10 - 0 - 14 = -4: 4 units below and 4 above.
        const TE::Vector2 offsetMin = itemRect.get_min() - contentRect.get_min() + shift;
        const TE::Vector2 offsetMax = itemRect.get_max() - contentRect.get_max() + shift;
        const TE::Vector2 itemSize = itemRect.get_size();

        m_Items->Clear();
        Ref<Toggle> previous;
        const int32_t count = m_Options->m_Options->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<DropdownItem> item = AddItem(m_Options->m_Options->get_Item(i), itemTemplate);
            if (item == nullptr)
                continue;
            Ref<Toggle> toggle = item->m_Toggle;
            if (toggle == nullptr)
                continue;
            // The state is set before the listener is added; otherwise marking the current option
            // would count as a pick and close the list while it is being built.
            toggle->set_isOn(i == m_Value);
            toggle->onValueChanged->AddListener(TE::Events::TarvoAction<bool>::Bind<&DropdownItem::ToggleChanged>(item));
            if (toggle->get_isOn())
                toggle->Select();
            if (previous != nullptr)
                LinkNavigation(previous, toggle);
            previous = toggle;
        }
        // Counts the items really made, which can be fewer than the options when CreateItem
        // returns null, so no gap is left for a skipped one.
        const int32_t n = m_Items->get_Count();
        // Room for all items plus the padding at both ends: 3 items of height 20 with offsets 4
        // and -4 give 60 + 4 + 4 = 68.
        content->set_sizeDelta(TE::Vector2(content->get_sizeDelta().x, itemSize.y * float(n) + offsetMin.y - offsetMax.y));
        // A list taller than its content is cut down to fit: 150 against 68 loses 82. When the
        // content is taller, extra is negative and the list keeps its height.
        const float extra = listRect->get_rect().get_height() - content->get_rect().get_height();
        if (extra > 0)
            listRect->set_sizeDelta(TE::Vector2(listRect->get_sizeDelta().x, listRect->get_sizeDelta().y - extra));

        // The corners are read after the resize, since the final height decides whether the list
        // fits.
        Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
        listRect->GetCornersInWorldSpace(corners);
        Ref<TE::RectTransform> canvasRect = As<TE::RectTransform>(rootCanvas->get_transform());
        const TE::Rect bounds = canvasRect->get_rect();
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            bool outside = false;
            for (int32_t c = 0; c < 4; ++c)
            {
                // World corners are brought into the canvas's own space so they can be compared
                // with its rect. One corner beyond an edge is enough to flip that axis; a corner
                // exactly on the edge still fits.
                const TE::Vector3 p = canvasRect->InverseTransformPoint((*corners)[c]);
                const float along = axis == 0 ? p.x : p.y;
                const float min = axis == 0 ? bounds.get_xMin() : bounds.get_yMin();
                const float max = axis == 0 ? bounds.get_xMax() : bounds.get_yMax();
                outside |= along < min || along > max;
            }
            if (outside)
                TE::RectTransformUtility::MirrorLayoutOnAxis(listRect, axis, false, false);
        }

        for (int32_t j = 0; j < n; ++j)
        {
            Ref<TE::RectTransform> rect = m_Items->get_Item(j)->m_RectTransform;
            rect->set_anchorMin(TE::Vector2(rect->get_anchorMin().x, 0));
            rect->set_anchorMax(TE::Vector2(rect->get_anchorMax().x, 0));
            // Positions count up from the bottom of the content, so the first option gets the
            // largest y. With 3 items of height 20, offsetMin.y 4 and pivot 0.5, item 0 lands at 4
            // + 40 + 10 = 54 and item 2 at 4 + 0 + 10 = 14.
            const float y = offsetMin.y + itemSize.y * float(n - 1 - j) + itemSize.y * rect->get_pivot().y;
            rect->set_anchoredPosition(TE::Vector2(rect->get_anchoredPosition().x, y));
            rect->set_sizeDelta(TE::Vector2(rect->get_sizeDelta().x, itemSize.y));
        }
        FadeList(kFadeDuration, 0.0f, 1.0f);
        templateObject->SetActive(false);
        // The item pattern is hidden but stays in the content as a child, which is why
        // OnItemToggled subtracts one from the child index.
        itemTemplate->get_gameObject()->SetActive(false);
        // Comes after the list is made because the blocker takes its sorting from the list's
        // canvas.
        m_Blocker = CreateBlocker(rootCanvas);
    }

    // Clones the pattern, places it beside the pattern under the content and fills it from the
    // option. Returns null, and adds nothing to m_Items, when CreateItem makes no item.
    Ref<DropdownItem> Dropdown::AddItem(const Ref<OptionData>& data, const Ref<DropdownItem>& itemTemplate)
    {
        Ref<DropdownItem> item = CreateItem(itemTemplate);
        if (item == nullptr)
            return item;
        item->m_RectTransform->SetParent(itemTemplate->m_RectTransform->get_parent(), false);
        Ref<TE::GameObject> object = item->get_gameObject();
        object->SetActive(true);
        // The count is read before this item is added, so the numbering starts at 0.
        std::string name = std::string(UITexts::kDropdownItemPrefix) + std::to_string(m_Items->get_Count());
        if (!data->m_Text.IsNull())
            name += std::string(UITexts::kDropdownItemSeparator) + ScriptStringToUTF8(data->m_Text).c_str();
        object->set_name(String::NewFromUTF8(name.c_str()));
        // Clears whatever state was copied from the pattern; Show then turns on the item of the
        // current value.
        if (item->m_Toggle != nullptr)
            item->m_Toggle->set_isOn(false);
        if (item->m_Text != nullptr)
            item->m_Text->set_text(data->m_Text);
        if (item->m_Image != nullptr)
        {
            item->m_Image->set_sprite(data->m_Image);
            item->m_Image->set_enabled(data->m_Image != nullptr);
        }
        m_Items->Add(item);
        return item;
    }

    // Builds an invisible button over the whole canvas that calls Hide. Needs m_ListInstance to be
    // set and to carry a canvas.
    Ref<TE::GameObject> Dropdown::CreateBlocker(const Ref<TE::Canvas>& rootCanvas)
    {
        Ref<TE::GameObject> blocker = New<TE::GameObject>(String::NewFromUTF8(UITexts::kDropdownBlockerName));
        Ref<TE::RectTransform> rect = blocker->AddComponent<TE::RectTransform>();
        rect->SetParent(rootCanvas->get_transform(), false);
        // Anchors at opposite corners with no extra size make the blocker cover the canvas and
        // follow it when it is resized.
        rect->set_anchorMin(TE::Vector2(0, 0));
        rect->set_anchorMax(TE::Vector2(1, 1));
        rect->set_sizeDelta(TE::Vector2(0, 0));
        Ref<TE::Canvas> canvas = blocker->AddComponent<TE::Canvas>();
        canvas->set_overrideSorting(true);
        Ref<TE::Canvas> listCanvas = m_ListInstance->GetComponent<TE::Canvas>();
        canvas->set_sortingLayerID(listCanvas->get_sortingLayerID());
        // One below the list, 29999 against 30000, so items get their clicks first and the blocker
        // catches the rest.
        canvas->set_sortingOrder(listCanvas->get_sortingOrder() - 1);
        blocker->AddComponent<GraphicRaycaster>();
        blocker->AddComponent<TE::CanvasRenderer>();
        // Fully transparent, but still a graphic that the raycaster can hit; without it the button
        // would get no clicks.
        blocker->AddComponent<Image>()->set_color(TE::Color(0, 0, 0, 0));
        blocker->AddComponent<Button>()->get_onClick()->AddListener(TE::Events::TarvoAction<>::Bind<&Dropdown::Hide>(RefTo(this)));
        return blocker;
    }

    void Dropdown::DestroyBlocker(const Ref<TE::GameObject>& blocker) { TE::Object::Destroy(blocker); }

    Ref<TE::GameObject> Dropdown::CreateListInstance(const Ref<TE::GameObject>& templateObject)
    {
        return Cast<TE::GameObject>(TE::Object::Instantiate(templateObject));
    }

    void Dropdown::DestroyListInstance(const Ref<TE::GameObject>& list) { TE::Object::Destroy(list); }

    Ref<DropdownItem> Dropdown::CreateItem(const Ref<DropdownItem>& itemTemplate) { return Cast<DropdownItem>(TE::Object::Instantiate(itemTemplate)); }

    // Closes the list, if there is one, and takes the selection back to the dropdown. Also runs
    // with nothing open, and then only the selection changes.
    void Dropdown::Hide()
    {
        if (m_ListInstance != nullptr)
        {
            FadeList(kFadeDuration, 0.0f);
            // An inactive dropdown runs no coroutine: its list goes at once,
            // or it would stay and refuse every later Show.
            if (IsActive())
                StartCoroutine(DelayedDestroyDropdownList(kFadeDuration));
            else
                DestroyList();
        }
        // The blocker goes at once rather than after the fade, so the rest of the canvas can be
        // clicked while the list is still fading.
        if (m_Blocker != nullptr)
            DestroyBlocker(m_Blocker);
        m_Blocker = Ref<TE::GameObject>();
        Select();
    }

    // Waits in real time because the fade ignores the time scale too; a paused game would
    // otherwise keep a faded list around and block Show.
    Ref<IEnumerator> Dropdown::DelayedDestroyDropdownList(float delay)
    {
        co_yield New<TE::WaitForRealTime>(delay);
        DestroyList();
    }

    // Drops the items and the list and clears m_ListInstance, which lets Show open again. A second
    // call finds nothing left and does no harm.
    void Dropdown::DestroyList()
    {
        for (int32_t i = 0; i < m_Items->get_Count(); ++i)
            if (Ref<DropdownItem> item = m_Items->get_Item(i); item != nullptr)
                DestroyItem(item);
        m_Items->Clear();
        if (m_ListInstance != nullptr)
            DestroyListInstance(m_ListInstance);
        m_ListInstance = Ref<TE::GameObject>();
    }

    // Turns a toggled item into a value. Choosing the item that was already on switches it off, so
    // it is put back on and the pick still closes the list.
    void Dropdown::OnItemToggled(const Ref<Toggle>& toggle)
    {
        if (!toggle->get_isOn())
            toggle->set_isOn(true);
        Ref<TE::Transform> parent = toggle->get_transform()->get_parent();
        int32_t index = -1;
        for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
            if (TE::Object::op_Equality(parent->GetChild(i), toggle->get_transform()))
            {
                // Child 0 is the item template.
                index = i - 1;
                break;
            }
        if (index < 0)
            return;
        set_value(index);
        Hide();
    }

    // Called by the running tween, which may outlast the list, hence the null test.
    void Dropdown::SetListAlpha(float alpha)
    {
        if (m_ListInstance == nullptr)
            return;
        if (Ref<TE::CanvasGroup> group = m_ListInstance->GetComponent<TE::CanvasGroup>(); group != nullptr)
            group->set_alpha(alpha);
    }

    // Starts from the alpha the list has now, so closing during the fade-in carries on from there,
    // say from 0.4 to 0, without a jump. Needs m_ListInstance to be set.
    void Dropdown::FadeList(float duration, float alpha)
    {
        Ref<TE::CanvasGroup> group = m_ListInstance->GetComponent<TE::CanvasGroup>();
        FadeList(duration, group != nullptr ? group->get_alpha() : 1.0f, alpha);
    }

    void Dropdown::FadeList(float duration, float start, float end)
    {
        // With equal ends no tween starts and the alpha is left as it is.
        if (end == start)
            return;
        FloatTween tween;
        tween.m_Duration = duration;
        tween.m_StartValue = start;
        tween.m_TargetValue = end;
        // Keeps the fade running when the time scale is 0, in step with the real-time wait before
        // the list is destroyed.
        tween.m_IgnoreTimeScale = true;
        tween.AddOnChangedCallback(TE::Events::TarvoAction<float>::Bind<&Dropdown::SetListAlpha>(RefTo(this)));
        m_AlphaTweener->StartTween(tween);
    }
}
