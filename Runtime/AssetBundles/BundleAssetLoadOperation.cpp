/*
 * Ties a strong script handle to the operation's lifetime: the constructor takes it, so the
 * requested type cannot be collected while the load is pending, and the destructor frees it.
 */
#include "Runtime/AssetBundles/BundleAssetLoadOperation.h"

#include "Runtime/Core/Memory/Memory.h"

BundleAssetLoadOperation* BundleAssetLoadOperation::Create(ScriptObject* requestedType)
{
    return NewWithLabel<BundleAssetLoadOperation>(kMemFile, requestedType);
}

BundleAssetLoadOperation::BundleAssetLoadOperation(ScriptObject* requestedType)
    : PreloadManagerOperation(kMemFile), m_RequestedType(ScriptRuntime::NewStrongHandle(requestedType)), m_LoadedAssets(kMemFile)
{
}

BundleAssetLoadOperation::~BundleAssetLoadOperation()
{
    ScriptRuntime::FreeHandle(m_RequestedType);
}
