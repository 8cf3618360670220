#pragma once
// Field renames: for (type name, current field name), compared as texts, the
// set of names the field was stored under before. The safe reader looks a
// requested field up under the type name the code requests for the
// enclosing field (for a whole object, its class name) when no stored field
// has the current name. Names are stored as given and must outlive the
// table. Written at start-up only; read without locks.
#include <map>
#include <set>
#include <utility>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Serialization/SafeReader/TextOrder.h"

typedef std::set<const char*, TextLess, stl_allocator<const char*, kMemSerialization> > FieldRenameSet;
typedef std::pair<const char*, const char*> FieldRenameKey;
typedef std::map<FieldRenameKey, FieldRenameSet, TextLess,
    stl_allocator<std::pair<const FieldRenameKey, FieldRenameSet>, kMemSerialization> > FieldRenameTable;

// The engine-wide table.
FieldRenameTable& GetFieldRenameTable();
// Adds formerName to the set of (typeName, currentName) in the engine-wide
// table, or in table when one is given.
void RegisterFieldRename(const char* typeName, const char* formerName, const char* currentName, FieldRenameTable* table = nullptr);
// The former names of (typeName, currentName), or null.
const FieldRenameSet* FindFieldRenames(const FieldRenameTable& table, const char* typeName, const char* currentName);

// Registers the renames of the engine's classes (one table for all of them:
// most owners are built elsewhere, and a missing row silently loses old
// data) and the safe reader's tables for clean-up at shut-down. Called once
// from the object model's start-up.
void RegisterSafeReaderTables();
