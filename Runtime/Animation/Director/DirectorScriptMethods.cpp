/*
 * Works out which message methods a script class can receive and hands the result out as a small
 * packed index. GetIndex walks the class's parents up to the script playable base, looks each
 * message name up below that point, and keeps a method only if its parameters match what the
 * message passes. The result is remembered per class, negative answers included. GetTable turns an
 * index back into a table, and Forget makes the indices handed out so far stop matching by
 * changing the generation.
 */
#include "Runtime/Animation/Director/DirectorScriptMethods.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Animation/Director/FrameData.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

const char* const kDirectorScriptMessageNames[kDirectorScriptMessageCount] = {
    "PrepareFrame", "ProcessFrame", "OnDestroy", "OnPlayStateChanged", "OnGraphStart", "OnGraphStop"};

namespace
{
enum MessageArgument
{
    kArgumentNone,
    kArgumentFrameData,
    kArgumentObject,
    kArgumentInt
};

// What each message passes, in order; a method is called with as many of
// these as it takes.
const MessageArgument kMessageArguments[kDirectorScriptMessageCount][2] = {
    {kArgumentFrameData, kArgumentNone},
    {kArgumentFrameData, kArgumentObject},
    {kArgumentNone, kArgumentNone},
    {kArgumentFrameData, kArgumentInt},
    {kArgumentNone, kArgumentNone},
    {kArgumentNone, kArgumentNone}};

// Accepts a 32-bit integer itself or an enum stored as one, so a play state parameter may be
// declared either way.
bool IsInt32(const ScriptClass* type)
{
    if (Scripting::GetTypeCode(type) == kElementTypeI4)
        return true;
    const ScriptClass* base = Scripting::GetEnumBaseType(type);
    return base != nullptr && Scripting::GetTypeCode(base) == kElementTypeI4;
}

bool ParameterFits(const ScriptParameterInfo& parameter, MessageArgument argument)
{
    if (parameter.byRef || parameter.type == nullptr)
        return false;
    const bool valueType = Scripting::ClassIsValueType(parameter.type);
    switch (argument)
    {
        case kArgumentFrameData:
            // The frame data struct is recognised by its instance size alone: 16 + 32 = 48. A
            // value type of another size does not fit.
            return valueType && Scripting::GetClassInstanceSize(parameter.type) == int32_t(16 + sizeof(ScriptFrameData));
        case kArgumentObject:
            return !valueType;
        case kArgumentInt:
            return IsInt32(parameter.type);
        // kArgumentNone fits no parameter, so OnDestroy with an int parameter is refused, while
        // OnPlayStateChanged taking the frame data alone is accepted.
        default:
            return false;
    }
}

// A method taking more than the message passes, or another kind of value,
// would read what is not there: it counts as missing.
bool MethodFits(const ScriptMethodInfo& method, int32_t message)
{
    // The limit of two also keeps the loop below inside the two columns of kMessageArguments.
    if (method.IsStatic() || method.GetParameterCount() > 2)
        return false;
    for (int32_t i = 0; i < method.GetParameterCount(); ++i)
    {
        if (!ParameterFits(method.parameters[size_t(i)], kMessageArguments[message][i]))
            return false;
    }
    return true;
}

// Generation in the two low bits, the table's 1-based place above them.
const int32_t kGenerationBits = 2;
const int32_t kGenerationMask = (1 << kGenerationBits) - 1;
// 32767 >> 2 = 8191 tables. The last place packs to 8191 * 4 + 3 = 32767 at most, which still fits
// an int16_t.
const size_t kMaxTables = INT16_MAX >> kGenerationBits;
}

int16_t DirectorScriptMethods::GetIndex(const ScriptClass* klass)
{
    auto known = m_Classes.find(klass);
    if (known != m_Classes.end())
        return known->second;
    const ScriptClass* playableBase = GetEngineScriptClasses().Class(kEngineScript_ScriptPlayable);
    const ScriptClass* stopClass = klass != nullptr ? klass->parent : nullptr;
    // Ends at null when the script playable base is not among the parents; the search below then
    // has no stop class.
    while (stopClass != nullptr && stopClass != playableBase)
        stopClass = stopClass->parent;
    const ScriptClass* lookupClass = Scripting::SkipGenericBases(klass, stopClass);
    // The result is stored under lookupClass, not klass, so a class that was skipped past misses
    // the first search and is found here.
    known = m_Classes.find(lookupClass);
    if (known != m_Classes.end())
        return known->second;

    DirectorScriptMethodTable table;
    bool any = false;
    for (int32_t message = 0; message < kDirectorScriptMessageCount; ++message)
    {
        const ScriptMethodInfo* method = Scripting::FindMethodBelow(kDirectorScriptMessageNames[message], lookupClass, stopClass);
        if (method != nullptr && MethodFits(*method, message))
        {
            table.methods[message] = method;
            any = true;
        }
    }
    int16_t index = -1;
    if (any && m_Tables.size() < kMaxTables)
    {
        m_Tables.push_back(table);
        // The size is read after push_back, which makes the place 1-based and keeps the index
        // above zero. In generation 0 the first table gets 0 | (1 << 2) = 4, the second 8.
        index = int16_t(m_Generation | (int32_t(m_Tables.size()) << kGenerationBits));
    }
    m_Classes.emplace(lookupClass, index);
    return index;
}

const DirectorScriptMethodTable& DirectorScriptMethods::GetTable(int16_t index) const
{
    // Index 4 gives place (4 >> 2) - 1 = 0. After one Forget the generation is 1, and 4 & 3 = 0 no
    // longer matches, so the same index yields the empty table.
    if (index <= 0 || (index & kGenerationMask) != m_Generation)
        return m_Empty;
    const size_t place = size_t(index >> kGenerationBits) - 1;
    return place < m_Tables.size() ? m_Tables[place] : m_Empty;
}

void DirectorScriptMethods::Forget()
{
    m_Classes.clear();
    m_Tables.clear();
    // The mask keeps the generation within 0 to 3, the range its two bits in an index can hold;
    // after 3 it returns to 0.
    m_Generation = uint8_t((m_Generation + 1) & kGenerationMask);
}
