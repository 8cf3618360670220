// An action set's bindings as text and back: one line an action, its name
// and then "kind code" pairs. A text is read whole before anything
// changes, so a bad one leaves the bindings as they were.
#include <cstdlib>
#include <sstream>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitKeys.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Indexed by the binding kind's value when saving and cast back to it when loading, so the order
// must follow the enumeration.
const char* const kKindNames[3] = { "key", "control", "mouse" };
// More than any action can use: bounds what a text makes.
constexpr size_t kMostLoadedBindings = 64;

bool ReadKind(const std::string& word, InputKitBindingKind& kind)
{
    for (int32_t i = 0; i < 3; ++i)
        if (word == kKindNames[i])
        {
            kind = static_cast<InputKitBindingKind>(i);
            return true;
        }
    return false;
}

bool ReadCode(const std::string& word, int32_t& code)
{
    // At most four digits keep the number to 9999, so atoi cannot overflow; a sign fails the digit
    // check below. 306 passes, 99999 and -1 do not.
    if (word.empty() || word.size() > 4)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    code = std::atoi(word.c_str());
    return true;
}

// A key must map to a kit key and a mouse code must have a name; a control code need only lie in 1
// to 520.
bool KnownCode(InputKitBindingKind kind, int32_t code)
{
    switch (kind)
    {
        case kInputKitKeyBinding: return InputKitKeyFromEngine(code) != 0;
        case kInputKitMouseBinding: return InputKitMouseName(code) != nullptr;
        default: return code >= 1 && code < kInputControlSlotCount;
    }
}
}

std::string InputKitActionSet::SaveBindings() const
{
    std::string text;
    for (const Action& action : m_Actions)
    {
        // An action without bindings still gets a line with its name, so loading the text empties
        // it again.
        text += action.state.GetName().c_str();
        for (const InputKitBinding& binding : action.bindings)
            text += std::string(" ") + kKindNames[binding.kind] + " " + std::to_string(binding.code);
        text += "\n";
    }
    return text;
}

bool InputKitActionSet::LoadBindings(const std::string& text)
{
    // Both run parallel to m_Actions: the new bindings collect in loaded, and seen marks the
    // actions the text lists.
    std::vector<Bindings, stl_allocator<Bindings, kMemInput> > loaded(m_Actions.size());
    std::vector<uint8_t, stl_allocator<uint8_t, kMemInput> > seen(m_Actions.size(), 0);
    std::istringstream lines(text);
    int32_t lineNumber = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++lineNumber;
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        int32_t action = -1;
        for (int32_t i = 0; i < GetActionCount() && action < 0; ++i)
            if (name == m_Actions[i].state.GetName().c_str())
                action = i;
        // The test for a negative action comes first, as seen may not be indexed with -1. A fault
        // here also keeps the loop below from running, where loaded is indexed the same way.
        const char* fault = action < 0 ? "names no action of the set" : seen[action] ? "names an action a second time" : nullptr;
        for (std::string kindWord, codeWord; fault == nullptr && words >> kindWord;)
        {
            InputKitBindingKind kind = kInputKitKeyBinding;
            int32_t code = 0;
            if (!ReadKind(kindWord, kind))
                fault = "has an unknown binding kind";
            else if (!(words >> codeWord) || !ReadCode(codeWord, code) || !KnownCode(kind, code))
                fault = "has a binding without a known code";
            else if (loaded[action].size() >= kMostLoadedBindings)
                fault = "has too many bindings";
            else
                loaded[action].push_back(InputKitBinding{ kind, code });
        }
        if (fault != nullptr)
        {
            ErrorString(Format("Input bindings not loaded: line %d %s; the bindings stay as they were.", lineNumber, fault).c_str());
            return false;
        }
        // Set even when the line held a name alone, so such an action ends up with no bindings.
        seen[action] = 1;
    }
    // Reached only once every line has passed. An action the text left out keeps its bindings.
    for (size_t i = 0; i < m_Actions.size(); ++i)
        if (seen[i])
            m_Actions[i].bindings = loaded[i];
    return true;
}
