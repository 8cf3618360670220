#pragma once
// The fixed texts of the UI toolkit's script code (image, namespace,
// messages), in one place.

namespace UITexts
{
    // The image and namespace the toolkit registers into.
    constexpr const char* kUIImage = "TarvoUI.dll";
    constexpr const char* kUINamespace = "TarvoUI";

    constexpr const char* kOrderedSetInsert = "An ordered set keeps no positions to insert at: use Add or AddUnique.";
    constexpr const char* kOrderedSetEnumeration = "An ordered set is read by index from 0 to Count.";
    constexpr const char* kPoolRepeatedRelease = "An element already back in the pool was released again; the repeated release is ignored.";

    // The event records' and raycasters' diagnostic texts.
    constexpr const char* kRaycastResultFormat =
        "game object: {0}\nmodule: {1}\ndistance: {2}\nindex: {3}\ndepth: {4}\nworldNormal: {5}\nworldPosition: {6}\nscreenPosition: {7}\n"
        "sortOrderPriority: {8}\nrenderOrderPriority: {9}\nsortingLayer: {10}\nsortingOrder: {11}";
    constexpr const char* kRaycasterFormat = "game object: {0}\neventCamera: {1}\nsortOrderPriority: {2}\nrenderOrderPriority: {3}";
    constexpr const char* kPointerEventInfoFormat =
        "position: {0}\ndelta: {1}\nclick eligible: {2}\nenter object: {3}\npress object: {4}\n"
        "last press object: {5}\ndrag object: {6}\nuses drag threshold: {7}\ncurrent raycast:\n{8}\npress raycast:\n{9}";

    // Dispatch: found record type, expected type; expected receiver, found component.
    constexpr const char* kWrongEventRecord = "The event record is a {0}, where the receiver takes a {1}.";
    constexpr const char* kWrongReceiverType = "A receiver of {0} was expected, but the component found is a {1}.";

    // The pointer modules: the module's class, then each pointer's
    // identifier and record.
    constexpr const char* kPointerModuleHeading = "Pointer input module of type: {0}\n";
    constexpr const char* kPointerModuleEntry = "Pointer: {0}\n{1}\n";

    constexpr const char* kEmulatedTouchInput = "Input: touch emulated with the mouse";
    constexpr const char* kTouchInput = "Input: touch";

    // The input settings' axes and buttons the standalone module reads.
    constexpr const char* kHorizontalAxis = "Horizontal";
    constexpr const char* kVerticalAxis = "Vertical";
    constexpr const char* kSubmitButton = "Submit";
    constexpr const char* kCancelButton = "Cancel";

    // The event system.
    constexpr const char* kSelectionInProgress = "Cannot select {0} while a selection change is sending its events.";
    // The selection, then the current module's text.
    constexpr const char* kEventSystemFormat = "selected: {0}\n\n\n{1}";
    constexpr const char* kNoInputModule = "no input module";

    // The rebuild registry's refusals: the element.
    constexpr const char* kGraphicRebuildDuringGraphicUpdate = "Trying to add {0} for graphic rebuild while the graphics are being rebuilt. This is not supported.";
    constexpr const char* kUnregisterDuringRebuild = "Trying to remove {0} from the rebuild queues while they are being processed. This is not supported.";
    constexpr const char* kLayoutTaskPrefix = "(Layout Rebuilder for) ";
    // The animator triggers of a selectable's four looks.
    constexpr const char* kNormalTrigger = "Normal";
    constexpr const char* kHighlightedTrigger = "Highlighted";
    constexpr const char* kPressedTrigger = "Pressed";
    constexpr const char* kDisabledTrigger = "Disabled";
    // The toggle, then the group it is not registered with.
    constexpr const char* kToggleNotInGroup = "The toggle {0} is not registered with the toggle group {1}.";
    constexpr const char* kWorkerMeshName = "Shared UI Mesh";
    constexpr const char* kTooManyVertices = "A UI mesh holds fewer than 65000 vertices.";

    constexpr const char* kTweenWithoutOwner = "A tween driver was asked to start a tween before it was given the behaviour that runs it.";

    // The obsolete members' texts.
    constexpr const char* kLastSelectedObsolete = "lastSelectedGameObject is no longer supported";
    constexpr const char* kWorldPositionObsolete = "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition";
    constexpr const char* kWorldNormalObsolete = "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal";
    constexpr const char* kPriorityObsolete = "Please use sortOrderPriority and renderOrderPriority";
    constexpr const char* kInputModeObsolete = "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
    constexpr const char* kModuleSupportedObsolete = "This method is no longer checked, overriding it with return true does nothing!";
    constexpr const char* kAllowActivationObsolete = "Use forceModuleActive instead";

    // Masking: the material, then the property it lacks.
    constexpr const char* kStencilPropertyMissingPrefix = "Masking needs stencil properties the material lacks: ";
    constexpr const char* kStencilPropertyMissingMiddle = " has no ";
    constexpr const char* kStencilVariantPrefix = "Stencil variant ";
    constexpr const char* kStencilAddObsolete = "Use Material.Add instead.";
    // The mask's object.
    constexpr const char* kMaskTooDeep = "Masks nest at most 8 deep; this mask draws unmasked: ";

    // The built-in font a text takes by AssignDefaultFont.
    constexpr const char* kDefaultFontResource = "Arial.ttf";

    // The image: the exception's message; the image's object.
    constexpr const char* kAlphaTestUnreadablePrefix = "The image's alpha hit test cannot read its sprite's texture (";
    constexpr const char* kAlphaTestUnreadableSuffix = "); the point counts as a hit. Make the texture readable.";
    constexpr const char* kEventAlphaThresholdObsolete = "eventAlphaThreshold is 1 - alphaHitTestMinimumThreshold: set that one.";
    constexpr const char* kTooManyTilesPrefix = "The tiled image ";
    constexpr const char* kTooManyTilesSuffix = " needs more than 65000 vertices; its tiles are made larger to fit.";

    // The input field. Text assignment drops the first unit always and the
    // other two in single-line fields.
    constexpr char16_t kInputRemovedAlways = u'\0';
    constexpr char16_t kInputRemovedSingleLine[] = { u'\n', u'\t' };
    constexpr const char* kDecimalPoint = ".";
    constexpr const char* kApostrophe = "'";
    constexpr const char* kEmailSpecialCharacters = "!#$%&'*+-/=?^_`{|}~";
    // What word-wise caret steps stop at.
    constexpr char16_t kWordSeparators[6] = { u' ', u'.', u',', u'\t', u'\r', u'\n' };
    // After the field's name: the caret object's.
    constexpr const char* kCaretObjectSuffix = " Input Caret";
    // The command a GUI select-all sends (the GUI text editor's too).
    constexpr const char* kSelectAllCommand = "SelectAll";
    constexpr const char* kOnValueChangeObsolete = "onValueChange has been renamed to onValueChanged";
    constexpr const char* kScreenToLocalObsolete =
        "This function is no longer used. Please use RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.";

    // The dropdown's template refusals (the first with the dropdown as
    // context, the others with the template) and the names it gives.
    constexpr const char* kDropdownNoTemplate = "The dropdown has no template: assign the rect transform of its list's template.";
    constexpr const char* kDropdownNoItemToggle =
        "The dropdown's template holds no toggle below its root: the item is a child of the template with a toggle on it.";
    constexpr const char* kDropdownItemParentNotRect = "The dropdown template's item has a parent without a rect transform.";
    constexpr const char* kDropdownItemTextOutside = "The dropdown's item text is not on the template's item or below it.";
    constexpr const char* kDropdownItemImageOutside = "The dropdown's item image is not on the template's item or below it.";
    constexpr const char* kDropdownListName = "Dropdown List";
    constexpr const char* kDropdownBlockerName = "Blocker";
    constexpr const char* kDropdownItemPrefix = "Item ";
    constexpr const char* kDropdownItemSeparator = ": ";

    // The standard control factory's object names and fixed texts.
    constexpr const char* kFactoryPanel = "Panel";
    constexpr const char* kFactoryButton = "Button";
    constexpr const char* kFactoryText = "Text";
    constexpr const char* kFactoryImage = "Image";
    constexpr const char* kFactoryRawImage = "RawImage";
    constexpr const char* kFactorySlider = "Slider";
    constexpr const char* kFactoryScrollbar = "Scrollbar";
    constexpr const char* kFactoryToggle = "Toggle";
    constexpr const char* kFactoryInputField = "InputField";
    constexpr const char* kFactoryDropdown = "Dropdown";
    constexpr const char* kFactoryScrollView = "Scroll View";
    constexpr const char* kFactoryBackground = "Background";
    constexpr const char* kFactoryFillArea = "Fill Area";
    constexpr const char* kFactoryFill = "Fill";
    constexpr const char* kFactoryHandleSlideArea = "Handle Slide Area";
    constexpr const char* kFactoryHandle = "Handle";
    constexpr const char* kFactorySlidingArea = "Sliding Area";
    constexpr const char* kFactoryCheckmark = "Checkmark";
    constexpr const char* kFactoryLabel = "Label";
    constexpr const char* kFactoryPlaceholder = "Placeholder";
    constexpr const char* kFactoryArrow = "Arrow";
    constexpr const char* kFactoryTemplate = "Template";
    constexpr const char* kFactoryViewport = "Viewport";
    constexpr const char* kFactoryContent = "Content";
    constexpr const char* kFactoryItem = "Item";
    constexpr const char* kFactoryItemBackground = "Item Background";
    constexpr const char* kFactoryItemCheckmark = "Item Checkmark";
    constexpr const char* kFactoryItemLabel = "Item Label";
    constexpr const char* kFactoryHorizontalScrollbar = "Scrollbar Horizontal";
    constexpr const char* kFactoryVerticalScrollbar = "Scrollbar Vertical";
    constexpr const char* kFactoryInitialText = "New Text";
    constexpr const char* kFactoryPlaceholderText = "Enter text...";
    constexpr const char* kFactoryOptionTexts[3] = { "Option A", "Option B", "Option C" };
}
