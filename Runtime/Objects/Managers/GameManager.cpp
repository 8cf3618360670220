/*
 * Gives the manager base classes their type records, names and registration, and ties a manager's
 * destruction to the manager table. Names come from the type record of the actual class, so
 * derived managers need no name of their own. Registration sets factories and sizes first; the
 * hook on GameManager fills in the table's classes later.
 */
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

GameManager::GameManager(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

const TypeRecord* GameManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GameManager::GetStaticTypeRecord()
{
    return &TypeRecords::GameManager;
}

void GameManager::CleanupBeforeDestroy()
{
    Object::CleanupBeforeDestroy();
    ManagerTable& table = GetManagerTable();
    // The whole table is searched because a manager does not store its slot and may be held by
    // more than one.
    for (Object*& manager : table.managers)
        if (manager == this)
            manager = nullptr;
}

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

const TypeRecord* GlobalGameManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GlobalGameManager::GetStaticTypeRecord()
{
    return &TypeRecords::GlobalGameManager;
}

const char* GlobalGameManager::GetName() const
{
    // The virtual call picks the most derived override, so a TagManager does not report itself as
    // GlobalGameManager.
    return GetTypeRecord()->className;
}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

const TypeRecord* LevelGameManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* LevelGameManager::GetStaticTypeRecord()
{
    return &TypeRecords::LevelGameManager;
}

const char* LevelGameManager::GetName() const
{
    // As with global managers, the name follows the virtual type record.
    return GetTypeRecord()->className;
}

void RegisterManagerClasses()
{
    SetClassFactory(TypeRecords::GameManager, &AbstractObjectFactory, sizeof(GameManager));
    // The table's classes are looked up once every class is numbered, which
    // is when class initialize hooks run.
    SetClassHooks(TypeRecords::GameManager, &InitializeManagerTableClasses, nullptr, nullptr);
    SetClassFactory(TypeRecords::GlobalGameManager, &AbstractObjectFactory, sizeof(GlobalGameManager));
    SetClassFactory(TypeRecords::LevelGameManager, &AbstractObjectFactory, sizeof(LevelGameManager));
    SetClassFactory(TypeRecords::TagManager, &ObjectFactoryOf<TagManager>, sizeof(TagManager));
}
