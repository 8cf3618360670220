/*
 * Brings the object model up in stages and takes its base down again. RegisterObjectModelCallbacks
 * hands over the init and cleanup callbacks, the object base's pair first. InitializeObjectModel
 * registers the classes, creates the message handler and runs the classes' initialize hooks, which
 * rely on both. PostInitializeObjectModel is a separate last step that runs the post-initialize
 * hooks and resolves the message callbacks. The stages share the type registry, which the base's
 * initialisation sets up and its cleanup tears down last.
 */
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/BaseClasses/ObjectBaseModule.h"
#include "Runtime/Objects/GameObject/ComponentRules.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Player/BatchDelete/AssetReferenceStorage.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/Input/Cursor.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Plugins/NativePlugins.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Plugins/PluginInterfaceRegistry.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"

static void InitializeObjectBase(void*)
{
    InitializeTypeRegistry();
    CreateObjectBaseGlobals();
    RegisterObjectClass();
    InitPersistentManager();
}

static void CleanupObjectBase(void*)
{
    // Runs the initialisation backwards: the persistent manager, set up last, goes first and the
    // type registry goes last. The message handler has no partner in InitializeObjectBase, because
    // InitializeObjectModelMessageHandler creates it later.
    CleanupPersistentManager();
    CleanupMessageHandler();
    DestroyObjectBaseGlobals();
    CleanupTypeRegistry();
}

void RegisterObjectModelCallbacks()
{
    AddInitAndCleanupCallbacks(&InitializeObjectBase, &CleanupObjectBase, 0);
    RegisterComponentRuleCallbacks();
    RegisterAssetReferenceStorageCallbacks();
    RegisterBuiltinResourceManagerCallbacks();
    RegisterGUIEventManagerCallbacks();
    RegisterCursorRecordCallbacks();
    RegisterAssetBundleManagerCallbacks();
    RegisterNativePluginCallbacks();
    RegisterPluginInterfaceCallbacks();
    RegisterRuntimeSceneManagerCallbacks();
}

void InitializeObjectModel(void (*registerExtraClasses)())
{
    RegisterObjectModelClasses(registerExtraClasses);
    // Has to precede the hooks on the next line, since classes register their message handlers
    // from them; a caller that runs the three steps one by one must keep this order.
    InitializeObjectModelMessageHandler();
    CallObjectModelInitializeHooks();
}

void RegisterObjectModelClasses(void (*registerExtraClasses)())
{
    RegisterEngineMessages();
    RegisterSafeReaderTables();
    CallRegisterAllInternalCalls();
    RegisterObjectBaseClasses();
    RegisterGameObjectClasses();
    RegisterTransformClasses();
    RegisterRectTransformClasses();
    RegisterManagerClasses();
    RegisterTimeManagerClass();
    RegisterDelayedCallManagerClass();
    RegisterInputManagerClass();
    RegisterBuildSettingsClass();
    RegisterPlayerSettingsClass();
    RegisterRuntimeInitializeOnLoadManagerClass();
    RegisterNamedObjectClasses();
    CallRegisterLibraryClasses();
    RegisterPreloadDataClass();
    RegisterResourceManagerClass();
    RegisterAllClasses();
    // Optional: null adds nothing. Extra classes are registered after RegisterAllClasses but
    // before BuildTypeTable, so that the table is built with them included.
    if (registerExtraClasses != nullptr)
        registerExtraClasses();
    GetTypeRegistry().BuildTypeTable();
}

void InitializeObjectModelMessageHandler()
{
    // Classes register their message handlers from their initialize hooks.
    InitializeMessageHandler();
}

void CallObjectModelInitializeHooks()
{
    GetTypeRegistry().CallInitializeClassHooks();
}

void PostInitializeObjectModel()
{
    // Goes before ResolveCallbacks, so these hooks run at a point where messages may not be sent
    // yet.
    GetTypeRegistry().CallPostInitializeClassHooks();
    // From here on messages may be sent.
    GetMessageHandler().ResolveCallbacks();
}
