#pragma once
// The abstract bases of the engine's managers: objects that keep engine-wide
// settings or state, reached through the manager table (ManagerTable.h).
// Global managers live for the whole run; level managers belong to a scene.
#include "Runtime/Objects/BaseClasses/Object.h"

class GameManager : public Object
{
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // A destroyed manager is never reached through the table: every slot
    // holding it is cleared.
    void CleanupBeforeDestroy() override;

    virtual bool IsGameManager() const { return true; }
    // The application shutdown and a player-loop step call these on the
    // network managers; the others do nothing.
    virtual void NetworkQuit() {}
    virtual void NetworkUpdate() {}

    // The managers' common serialize step: no fields.
    template<class TransferFunction>
    void Transfer(TransferFunction&) {}
};

class GlobalGameManager : public GameManager
{
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The class name, e.g. "TagManager".
    const char* GetName() const override;
};

class LevelGameManager : public GameManager
{
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The class name, e.g. "RenderSettings".
    const char* GetName() const override;
};

// Registers the three abstract manager classes and the tag manager; the
// object model's start-up calls it before the type table is built.
void RegisterManagerClasses();
