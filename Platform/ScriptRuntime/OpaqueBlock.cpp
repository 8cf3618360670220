/*
 * Creates collector-managed blocks of raw memory, setting the conservative flag while the shared
 * class is first initialised, before any block can be allocated with it.
 */
#include "Platform/ScriptRuntime/OpaqueBlock.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

const ScriptClass* OpaqueBlock::StaticClass()
{
    static const ScriptClass* const s_Class = [] {
        ScriptClass* klass = const_cast<ScriptClass*>(BuildScriptClass<OpaqueBlock, ScriptObject>("OpaqueBlock", "", ""));
        klass->flags |= kScriptClassConservative;
        return klass;
    }();
    return s_Class;
}

Ref<OpaqueBlock> OpaqueBlock::New(size_t byteCount)
{
    // Besides capping the size at 2^40 bytes, this keeps 32 + byteCount from wrapping.
    if (byteCount > (size_t(1) << 40))
        RaiseOutOfMemoryException();
    OpaqueBlock* block = new (AllocateScriptMemory(32 + byteCount, StaticClass())) OpaqueBlock();
    SetScriptObjectClass(block, StaticClass());
    block->m_Size = byteCount;
    return Ref<OpaqueBlock>::FromObject(block);
}
