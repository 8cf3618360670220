/*
 * Turns a script class into the flat command list that a transfer runs from front to back.
 * BuildScriptTransferCommands recurses in two ways: through base classes, which append to the same
 * list, and through nested classes, which compile into a list of their own that is copied in
 * behind a header. For the fields in between, the type table picks the transfer and the key can
 * leave a field out. Neighbouring plain fields are then folded into runs by editing commands
 * already in the list, so command order and field offsets both matter.
 */
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"

#include <cstring>

#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // A list class is recognised by its items field, whose type is the backing array, so its
    // element class comes from there; another class is asked for its element class directly. The
    // caller takes null to mean that the field gets no command.
    const ScriptClass* GetElementClass(const ScriptClass* arrayOrList)
    {
        if (const ScriptFieldInfo* items = Scripting::GetListItemsField(arrayOrList))
            return Scripting::GetArrayClassElementClass(Scripting::GetFieldType(items));
        return Scripting::GetArrayClassElementClass(arrayOrList);
    }

    // A name too long for the size's width is left unsized.
    uint32_t MeasureFieldName(const char* name)
    {
        if (name == nullptr)
            return 0;
        // The terminator is counted, so "count" measures 6 and an empty name 1, which keeps 0 free
        // to mean unsized.
        const size_t size = strlen(name) + 1;
        return size <= UINT32_MAX ? uint32_t(size) : 0;
    }

    // Fills in what the field itself tells. The element class and element type code start out as
    // the field's own; EmitArrayFieldCommands overwrites both with those of the real element.
    ScriptFieldDescriptor MakeDescriptor(const ScriptFieldWalkInfo& field)
    {
        ScriptFieldDescriptor descriptor;
        descriptor.field = field.field;
        descriptor.name = field.name;
        descriptor.nameSize = MeasureFieldName(field.name);
        descriptor.typeName = Scripting::GetClassName(field.fieldClass);
        descriptor.klass = field.fieldClass;
        descriptor.typeCode = field.typeCode;
        descriptor.offset = Scripting::GetFieldOffset(field.field);
        descriptor.elementClass = field.fieldClass;
        descriptor.elementTypeCode = field.typeCode;
        descriptor.isValueType = Scripting::ClassIsValueType(field.fieldClass) ? 1 : 0;
        return descriptor;
    }

    // Just the references-only key filters here. With another key an entry stays in whether or not
    // it holds references.
    bool LeftOutOfKey(const ScriptTransferKey key, const ScriptTypeTransferEntry& entry)
    {
        return IsReferencesOnlyKey(key) && entry.references == 0;
    }

    // Appends a callback command if the context's class implements the receiver interface, and
    // nothing if it does not or if a registry lookup comes back null. The descriptor keeps its
    // defaults, so its field is null and it takes no part in plain runs.
    void EmitCallbackCommand(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list, EngineScriptClassEntry methodEntry)
    {
        const ScriptClass* receiver = context.registry->Class(kEngineScript_ISerializationCallbackReceiver);
        const ScriptMethodInfo* method = context.registry->Method(methodEntry);
        if (receiver == nullptr || method == nullptr || !Scripting::IsSubclassOf(context.klass, receiver))
            return;
        // The registry holds the interface's method. Resolving it against the class being compiled
        // gives the implementation to invoke, including one inherited from a base.
        const ScriptMethodInfo* resolved = Scripting::GetClassVirtualMethod(context.klass, method);
        if (resolved == nullptr)
            return;
        ScriptTransferCommand command;
        command.transfer = context.table->callbackTransfer;
        command.callbackMethod = resolved;
        command.isBefore = methodEntry == kEngineScript_ISerializationCallbackReceiver_OnBeforeSerialize ? 1 : 0;
        command.isAfter = command.isBefore ? 0 : 1;
        list.commands.push_back(command);
    }

    // The nested class compiled one level deeper behind the header; a
    // references-only list keeps the header only when something follows it.
    void EmitNestedCommands(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list, const ScriptFieldWalkInfo& field,
        const ScriptClass* nestedClass, ScriptTransferCommand header)
    {
        // The commands go into a separate list first because the header, which precedes them,
        // needs their count and may be dropped when there are none.
        ScriptCommandBuildContext nested = context;
        nested.klass = nestedClass;
        nested.depth = context.depth + 1;
        ScriptTransferCommandList sub;
        // The flag travels into the nested list and back out again, so a depth warning reported in
        // one branch is known to the branches compiled after it.
        sub.depthWarningReported = list.depthWarningReported;
        BuildScriptTransferCommands(nested, sub, &field, false);
        list.depthWarningReported = list.depthWarningReported || sub.depthWarningReported;
        if (IsReferencesOnlyKey(context.key) && sub.commands.empty())
            return;
        // The nested list is already flat, so this counts the commands at all deeper levels and
        // not just the direct children. A nested class with one integer and one nested object that
        // itself holds one integer gives 3: integer, inner header, inner integer.
        header.descriptor.subCommandCount = static_cast<uint32_t>(sub.commands.size());
        list.commands.push_back(header);
        for (const ScriptTransferCommand& command : sub.commands)
            list.commands.push_back(command);
    }

    // An array or list takes one of two forms: a single command when the table can move the whole
    // array of that element, or a header whose sub-commands describe one element and are run again
    // for the others.
    void EmitArrayFieldCommands(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list, const ScriptFieldWalkInfo& field)
    {
        // The copy stands for the element, one level below the field. It becomes the parent field
        // of the nested build, while the header's descriptor is still made from the field itself.
        ScriptFieldWalkInfo element = field;
        element.depth = field.depth + 1;
        element.elementClass = GetElementClass(field.fieldClass);
        if (element.elementClass == nullptr)
            return;
        ScriptTransferCommand command;
        command.transfer = context.table->arrayAccessor;
        command.descriptor = MakeDescriptor(field);
        command.descriptor.elementClass = element.elementClass;
        command.descriptor.elementTypeCode = Scripting::GetTypeCode(element.elementClass);
        // The lookup goes by the element class but gets the original field, so an enum error names
        // the field that declares the array.
        const ScriptTypeTransferEntry* entry = FindScriptTypeTransferEntry(*context.table, element.elementClass, field, *context.registry);
        // An entry without an array transfer does not end the search; the element can still
        // qualify as a nested class below.
        if (entry != nullptr && entry->arrayTransfer != nullptr)
        {
            if (LeftOutOfKey(context.key, *entry))
                return;
            command.descriptor.secondaryTransfer = entry->arrayTransfer;
            command.descriptor.metaFlags |= entry->metaFlags;
            list.commands.push_back(command);
            return;
        }
        const uint8_t elementCode = command.descriptor.elementTypeCode;
        // Elements of other type codes, such as arrays inside arrays, get no command, and neither
        // do classes that are not serializable.
        if ((elementCode != kElementTypeValueType && elementCode != kElementTypeClass) || !IsSerializableScriptClass(element.elementClass))
            return;
        command.descriptor.secondaryTransfer = context.table->nestedArrayTransfer;
        command.descriptor.elementClassName = Scripting::GetClassName(element.elementClass);
        EmitNestedCommands(context, list, element, element.elementClass, command);
    }

    // Compares class names and not class pointers, so a field's generic instance matches by its
    // name whatever its type argument is.
    bool IsExposedReference(const ScriptFieldWalkInfo& field, const EngineScriptClasses& registry)
    {
        const ScriptClass* exposed = registry.Class(kEngineScript_ExposedReference);
        return exposed != nullptr && std::strcmp(Scripting::GetClassName(exposed), Scripting::GetClassName(field.fieldClass)) == 0;
    }

    // The plain bytes of the single command it appended (0 when it appended
    // none, several, or one that does more than copy bytes).
    uint32_t EmitScriptFieldCommands(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list, const ScriptFieldWalkInfo& field)
    {
        // Arrays and lists are sorted out first, so the type table is asked about their elements
        // and not about the container class.
        if (IsScriptArrayOrListClass(field.fieldClass))
        {
            EmitArrayFieldCommands(context, list, field);
            return 0;
        }
        ScriptTransferCommand command;
        command.descriptor = MakeDescriptor(field);
        const ScriptTypeTransferEntry* entry = FindScriptTypeTransferEntry(*context.table, field.fieldClass, field, *context.registry);
        if (entry != nullptr && entry->transfer != nullptr)
        {
            if (LeftOutOfKey(context.key, *entry))
                return 0;
            command.transfer = entry->transfer;
            command.descriptor.metaFlags |= entry->metaFlags;
            list.commands.push_back(command);
            // This is the one exit that can return a nonzero size, and exactly one command has
            // been appended by then. JoinPlainRun relies on that when it takes the last command as
            // the field's.
            return entry->plainBytes;
        }
        // Generic instances are turned away except for the exposed reference. What passes must
        // still be a serializable script class.
        const bool nests = field.typeCode == kElementTypeValueType || field.typeCode == kElementTypeClass
            || (field.typeCode == kElementTypeGenericInstance && IsExposedReference(field, *context.registry));
        if (!nests || !IsSerializableScriptClass(field.fieldClass))
            return 0;
        command.transfer = context.table->nestedObjectTransfer;
        EmitNestedCommands(context, list, field, field.fieldClass, command);
        return 0;
    }

    // Extends the open run of plain fields with the list's last command when
    // it is plain and starts where the run ends in the object (plain values
    // align nothing, so the stream has them back to back too); else the
    // last command opens a new run when it is plain, and none otherwise.
    // The run's first command takes the table's run transfer from its second
    // field on. kNoRun: no run open.
    constexpr size_t kNoRun = ~size_t(0);
    // For three 4-byte fields at offsets 16, 20 and 24, the first opens a run of 4 bytes, the
    // second joins because 16 + 4 is 20, and the third because 16 + 8 is 24. The head ends with 12
    // bytes and 3 commands. The joined commands stay in the list behind it, so list sizes and
    // sub-command counts are unaffected.
    void JoinPlainRun(const ScriptTypeTransferTable& table, ScriptTransferCommandList& list, uint32_t plainBytes, size_t& run)
    {
        if (plainBytes == 0 || table.plainRunTransfer == nullptr)
        {
            run = kNoRun;
            return;
        }
        // The caller must have appended a command just before, since an empty list would make this
        // index wrap around.
        const size_t last = list.commands.size() - 1;
        ScriptFieldDescriptor& added = list.commands[last].descriptor;
        if (run != kNoRun)
        {
            // The run is remembered as an index because a pointer to the head would not survive
            // the list growing between two fields.
            ScriptTransferCommand& head = list.commands[run];
            if (head.descriptor.offset + int32_t(head.descriptor.plainRunBytes) == added.offset)
            {
                // Done at the first join alone. A second time round, head.transfer is already the
                // run transfer and saving it would lose the field's own.
                if (head.descriptor.plainRunCommands == 1)
                {
                    head.descriptor.plainFieldTransfer = head.transfer;
                    head.transfer = table.plainRunTransfer;
                }
                head.descriptor.plainRunBytes += plainBytes;
                ++head.descriptor.plainRunCommands;
                return;
            }
        }
        run = last;
        added.plainRunBytes = plainBytes;
        added.plainRunCommands = 1;
    }

    // Ends the climb at the engine's own base classes and at the base library's dictionary, so a
    // class derived from one of them contributes its own fields and those of script bases below
    // the stop. The base must not be null, because a registry slot without a class would then
    // compare equal.
    bool StopsBaseWalk(const ScriptClass* base, const EngineScriptClasses& registry)
    {
        return base == registry.Class(kEngineScript_MonoBehaviour) || base == registry.Class(kEngineScript_ScriptableObject)
            || base == registry.Class(kEngineScript_Object) || Scripting::IsCorlibDictionary(base);
    }
}

bool IsSerializableScriptClass(const ScriptClass* klass)
{
    if (klass == nullptr)
        return false;
    const uint32_t flags = Scripting::GetClassFlags(klass);
    // The serializable flag has to be set, while either of the other two flags rules the class
    // out.
    if ((flags & kTypeSerializable) == 0 || (flags & (kTypeAbstract | kTypeInterface)) != 0)
        return false;
    const ScriptImage* image = Scripting::GetClassImage(klass);
    const MonoManager* manager = GetMonoManagerPtr();
    // A negative index means the manager does not know the image. Without a manager no class
    // qualifies.
    return image != nullptr && image != Scripting::GetCorlibImage() && manager != nullptr && manager->GetImageIndex(image) >= 0;
}

const ScriptTypeTransferEntry* FindScriptTypeTransferEntry(const ScriptTypeTransferTable& table, const ScriptClass* klass,
    const ScriptFieldWalkInfo& field, const EngineScriptClasses& registry)
{
    if (Scripting::ClassIsEnum(klass))
    {
        const ScriptClass* underlying = Scripting::GetEnumBaseType(klass);
        const uint8_t code = Scripting::GetTypeCode(underlying);
        // Enums with 64-bit storage stop here even if the table has an entry for the underlying
        // type. A byte enum goes on as a plain byte and finds the byte entry.
        if (code == kElementTypeI8 || code == kElementTypeU8)
        {
            ErrorString(Format("Unsupported enum type '%s' used for field '%s' in class '%s'", Scripting::GetTypeName(klass).c_str(),
                field.name, Scripting::GetClassName(Scripting::GetFieldParent(field.field))).c_str());
            return nullptr;
        }
        klass = underlying;
    }
    // The first match wins, so an entry for a particular engine class takes precedence over the
    // general object reference below.
    for (const ScriptTypeTransferEntry& entry : table.entries)
        if (entry.klass == klass)
            return &entry;
    const ScriptClass* engineObject = registry.Class(kEngineScript_Object);
    if (Scripting::GetTypeCode(klass) == kElementTypeClass && engineObject != nullptr && Scripting::IsSubclassOf(klass, engineObject))
        return &table.objectReference;
    return nullptr;
}

void BuildScriptTransferCommands(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list,
    const ScriptFieldWalkInfo* parentField, bool isBasePass)
{
    // Base passes emit no callbacks. The outermost pass has already resolved them against the most
    // derived class, and a second pair would invoke them twice.
    if (!isBasePass)
        EmitCallbackCommand(context, list, kEngineScript_ISerializationCallbackReceiver_OnBeforeSerialize);
    const ScriptClass* base = Scripting::GetClassParent(context.klass);
    if (base != nullptr && !StopsBaseWalk(base, *context.registry))
    {
        // A base shares the depth and the list of the derived class, because its fields belong to
        // the same object. Going up before collecting the fields puts those of the topmost base
        // first.
        ScriptCommandBuildContext basePass = context;
        basePass.klass = base;
        BuildScriptTransferCommands(basePass, list, nullptr, true);
    }
    dynamic_array<const ScriptFieldInfo*> fields(kMemTempAlloc);
    Scripting::CollectFields(context.klass, fields);
    // The run is local to the pass, so it does not reach from base fields into derived ones or
    // across the edge of a nested class.
    size_t run = kNoRun;
    for (const ScriptFieldInfo* field : fields)
    {
        ScriptFieldWalkInfo info = MakeScriptFieldWalkInfo(field, context.key, context.depth, *context.registry, parentField);
        if (!ShouldTransferScriptField(list, context.klass, context.depth, info, *context.registry))
            continue;
        const size_t before = list.commands.size();
        const uint32_t plainBytes = EmitScriptFieldCommands(context, list, info);
        // A field that appended nothing leaves the run open, yet its space still counts: with
        // 4-byte fields at 16 and 24 and a skipped one at 20, the run ends at 20 and the field at
        // 24 opens a new one.
        if (list.commands.size() != before)
            JoinPlainRun(*context.table, list, plainBytes, run);
    }
    if (!isBasePass)
        EmitCallbackCommand(context, list, kEngineScript_ISerializationCallbackReceiver_OnAfterDeserialize);
}
