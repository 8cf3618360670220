#pragma once
// The process-wide persistent manager: created at start-up, installed as the
// object model's persistent manager (and so as the reference translator), and
// destroyed at shut-down.
class FilePersistentManager;

FilePersistentManager* InitPersistentManager();
// Null before InitPersistentManager and after CleanupPersistentManager.
FilePersistentManager* GetPersistentManager();
void CleanupPersistentManager();
