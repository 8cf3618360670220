// The text editor's key map: one class-wide table from key events to edit
// operations, built on first use for the operating-system family asked
// then (1 is the Mac family, which binds the command key and the emacs-style
// control keys; every other family gets the standard bindings).
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/Text/GUITextEditor.h"

namespace TarvoEngine
{
namespace
{
    using KeyActions = Dictionary<Ref<Event>, EditOperation>;
    // Holds the table after GetKeyActions returns, which keeps the plain reference it hands out
    // valid. Null means not built yet.
    StaticRef<KeyActions> s_KeyActions;

    constexpr int32_t kMacFamily = 1;

    // One table row: the key text that Event::KeyboardEvent parses, and the operation it starts.
    // Characters before the key name carry the modifiers, so "#left" extends the selection where
    // plain "left" moves.
    struct KeyBinding
    {
        const char* key;
        EditOperation operation;
    };

    // Shared by both families.
    constexpr KeyBinding kCommonKeys[] = {
        { "left", EditOperation::MoveLeft },
        { "right", EditOperation::MoveRight },
        { "up", EditOperation::MoveUp },
        { "down", EditOperation::MoveDown },
        { "#left", EditOperation::SelectLeft },
        { "#right", EditOperation::SelectRight },
        { "#up", EditOperation::SelectUp },
        { "#down", EditOperation::SelectDown },
        { "delete", EditOperation::Delete },
        { "backspace", EditOperation::Backspace },
        { "#backspace", EditOperation::Backspace },
    };

    // None of these keys repeats one in kCommonKeys. Several operations have more than one key,
    // such as "%left" and "^left", so a changed binding may need its twin changed too.
    constexpr KeyBinding kMacKeys[] = {
        { "%left", EditOperation::MoveVisualLineStart },
        { "%right", EditOperation::MoveVisualLineEnd },
        { "&left", EditOperation::MoveWordLeft },
        { "&right", EditOperation::MoveWordRight },
        { "&up", EditOperation::MoveParagraphBackward },
        { "&down", EditOperation::MoveParagraphForward },
        { "^left", EditOperation::MoveVisualLineStart },
        { "^right", EditOperation::MoveVisualLineEnd },
        { "^up", EditOperation::MoveTextStart },
        { "^down", EditOperation::MoveTextEnd },
        { "#home", EditOperation::SelectTextStart },
        { "#end", EditOperation::SelectTextEnd },
        { "#%left", EditOperation::ExtendToVisualLineStart },
        { "#%right", EditOperation::ExtendToVisualLineEnd },
        { "#&up", EditOperation::SelectParagraphBackward },
        { "#&down", EditOperation::SelectParagraphForward },
        { "#&left", EditOperation::SelectWordLeft },
        { "#&right", EditOperation::SelectWordRight },
        { "#^up", EditOperation::SelectParagraphBackward },
        { "#^down", EditOperation::SelectParagraphForward },
        { "#^left", EditOperation::ExtendToVisualLineStart },
        { "#^right", EditOperation::ExtendToVisualLineEnd },
        { "#%up", EditOperation::SelectTextStart },
        { "#%down", EditOperation::SelectTextEnd },
        { "%a", EditOperation::SelectAll },
        { "%x", EditOperation::Cut },
        { "%c", EditOperation::Copy },
        { "%v", EditOperation::Paste },
        { "^d", EditOperation::Delete },
        { "^h", EditOperation::Backspace },
        { "^b", EditOperation::MoveLeft },
        { "^f", EditOperation::MoveRight },
        { "^a", EditOperation::MoveLineStart },
        { "^e", EditOperation::MoveLineEnd },
        { "&delete", EditOperation::DeleteWordForward },
        { "&backspace", EditOperation::DeleteWordBack },
        { "%backspace", EditOperation::DeleteLineBack },
    };

    // The same key text can mean something else than in kMacKeys: "^left" moves by a word here but
    // to the visual line start there, and "^a" selects all here but moves to the line start there.
    // Check both tables when changing a key.
    constexpr KeyBinding kStandardKeys[] = {
        { "home", EditOperation::MoveVisualLineStart },
        { "end", EditOperation::MoveVisualLineEnd },
        { "^left", EditOperation::MoveWordLeft },
        { "^right", EditOperation::MoveWordRight },
        { "^up", EditOperation::MoveParagraphBackward },
        { "^down", EditOperation::MoveParagraphForward },
        { "%left", EditOperation::MoveToPreviousWordEnd },
        { "%right", EditOperation::MoveToNextWordStart },
        { "%up", EditOperation::MoveParagraphBackward },
        { "%down", EditOperation::MoveParagraphForward },
        { "#%left", EditOperation::SelectToPreviousWordEnd },
        { "#%right", EditOperation::SelectToNextWordStart },
        { "#&up", EditOperation::SelectParagraphBackward },
        { "#&down", EditOperation::SelectParagraphForward },
        { "#home", EditOperation::SelectToVisualLineStart },
        { "#end", EditOperation::SelectToVisualLineEnd },
        { "^delete", EditOperation::DeleteWordForward },
        { "^backspace", EditOperation::DeleteWordBack },
        { "%backspace", EditOperation::DeleteLineBack },
        { "^a", EditOperation::SelectAll },
        { "^x", EditOperation::Cut },
        { "^c", EditOperation::Copy },
        { "^v", EditOperation::Paste },
        { "#delete", EditOperation::Cut },
        { "^insert", EditOperation::Copy },
        { "#insert", EditOperation::Paste },
    };

    // N is deduced from the array, so rows can be added to a table without keeping a count.
    template<size_t N>
    void AddKeys(KeyActions& actions, const KeyBinding (&bindings)[N])
    {
        // Assigning through set_Item lets a later row replace an earlier one with an equal key,
        // where an add would reject the duplicate. The order of the calls in GetKeyActions
        // therefore decides which binding wins.
        for (const KeyBinding& binding : bindings)
            actions.set_Item(Event::KeyboardEvent(String::NewFromUTF8(binding.key)), binding.operation);
    }

    KeyActions& GetKeyActions()
    {
        if (s_KeyActions.Get().IsNull())
        {
            Ref<KeyActions> actions = New<KeyActions>();
            // Goes in first, so a family table could override a shared key by listing it again.
            AddKeys(*actions, kCommonKeys);
            if (SystemInfo::get_operatingSystemFamily() == kMacFamily)
                AddKeys(*actions, kMacKeys);
            else
                AddKeys(*actions, kStandardKeys);
            // Stored only once it is filled, so the null test above does not take a half-built
            // table for a finished one.
            s_KeyActions = actions;
        }
        return *s_KeyActions.Get();
    }
}

// Looks the event itself up as the key, so its modifiers have to match a binding's. The result
// tells whether a binding exists, not whether the operation changed anything: a mapped "left" with
// the cursor at 0 still returns true.
bool GUITextEditor::HandleKeyEvent(const Ref<Event>& event)
{
    KeyActions& actions = GetKeyActions();
    const EventModifiers modifiers = event->get_modifiers();
    // The bindings are made without Caps Lock, so its bit is cleared before the lookup; shift with
    // Caps Lock on is looked up as shift alone. The other modifier bits stay, since they tell
    // "left" from "#left".
    event->set_modifiers(EventModifiers(int32_t(modifiers) & ~int32_t(EventModifiers::CapsLock)));
    // Only a starting value for the out parameter. It equals a real operation, so it may be
    // performed only when the lookup succeeds.
    EditOperation operation = EditOperation::MoveLeft;
    const bool mapped = actions.TryGetValue(event, operation);
    if (mapped)
        PerformOperation(operation);
    // Comes after the operation, which therefore still sees the event without Caps Lock. An early
    // return added above this line would leave the caller's event changed.
    event->set_modifiers(modifiers);
    return mapped;
}
}
