#pragma once
// The script messages of script-driven playables: per script class a table
// of the six message methods, found once and shared by every playable of the
// class. An index packs the table's place above a 2-bit generation; a script
// reload forgets the tables and moves the generation, so an index handed out
// before resolves to the empty table. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"

class ScriptClass;
struct ScriptMethodInfo;

// In table order.
enum DirectorScriptMessage : int32_t
{
    kDirectorPrepareFrame = 0,
    kDirectorProcessFrame = 1,
    kDirectorOnDestroy = 2,
    kDirectorOnPlayStateChanged = 3,
    kDirectorOnGraphStart = 4,
    kDirectorOnGraphStop = 5,
    kDirectorScriptMessageCount = 6
};

// The message names, in table order.
extern const char* const kDirectorScriptMessageNames[kDirectorScriptMessageCount];

struct DirectorScriptMethodTable
{
    const ScriptMethodInfo* methods[kDirectorScriptMessageCount] = {};
};

class DirectorScriptMethods
{
public:
    // The class's index: positive for a table, -1 when the class has none of
    // the six messages (or the index space is used up). Classes between the
    // class and the engine's script playable base share what their first
    // class that is not a generic definition has.
    int16_t GetIndex(const ScriptClass* klass);
    // The empty table for an index that does not resolve (0, negative, of an
    // older generation, or past the tables).
    const DirectorScriptMethodTable& GetTable(int16_t index) const;
    // Forgets every class and table and moves to the next generation.
    void Forget();
    uint8_t GetGeneration() const { return m_Generation; }

private:
    typedef std::pair<const ScriptClass* const, int16_t> ClassEntry;
    std::map<const ScriptClass*, int16_t, std::less<const ScriptClass*>, stl_allocator<ClassEntry, kMemDirector> > m_Classes;
    dynamic_array<DirectorScriptMethodTable> m_Tables{kMemDirector};
    DirectorScriptMethodTable m_Empty;
    uint8_t m_Generation = 0;
};
