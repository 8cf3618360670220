// The internal calls of the script Mesh and MeshFilter: creating and
// clearing meshes, their vertex channels, triangle lists and submeshes, and
// the filter's shared mesh. A mesh whose readable flag is off is neither
// read nor written; the script side asks first and reports through the
// logging calls here.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // The script side passes these numbers as plain integers. The uv sets run without a gap from 3
    // to 6, so subtracting kScriptChannelTexCoord0 gives the set's index, and the tangent is the
    // upper bound that HasChannel tests. The values also index kScriptChannelNames.
    enum ScriptMeshChannel : int32_t
    {
        kScriptChannelVertex = 0,
        kScriptChannelNormal = 1,
        kScriptChannelColor = 2,
        kScriptChannelTexCoord0 = 3,
        kScriptChannelTexCoord3 = 6,
        kScriptChannelTangent = 7,
    };
    // Compared for the colour channel alone; a colour in another format is handled as four floats.
    constexpr int32_t kScriptColor32Format = 2;
    // Must stay in the order of ScriptMeshChannel, because ChannelName indexes it directly:
    // channel 5 gives "uv3".
    const char* const kScriptChannelNames[] = { "vertices", "normals", "colors", "uv", "uv2", "uv3", "uv4", "tangents" };

    // Gives the calls below a reference without a null test, so a wrapper with no native mesh has
    // to be dealt with inside NativeOrRaise.
    Mesh& MeshOf(ScriptObject* self) { return *NativeOrRaise<Mesh>(self); }

    const char* ChannelName(int32_t channel)
    {
        // The bound is computed from the table, so it follows when a name is added. A number
        // outside it gives an empty name instead of a read past the end.
        return channel >= 0 && channel < static_cast<int32_t>(sizeof(kScriptChannelNames) / sizeof(kScriptChannelNames[0])) ? kScriptChannelNames[channel] : "";
    }

    // Only reports: the readable flag is not tested here, so the caller decides when the message
    // applies. The text in what is placed straight into the sentence, and the instance ID ties the
    // entry to the mesh.
    void LogCantAccess(Mesh& mesh, const char* what)
    {
        ErrorString(FormatString("Not allowed to access %s on mesh '%s' (isReadable is false; Read/Write must be enabled in import settings)", what,
                        mesh.GetName())
                        .c_str(),
            mesh.GetInstanceID());
    }

    void InternalCreate(ScriptObject* self)
    {
        // If no mesh can be produced, the wrapper stays unlinked and the call returns quietly.
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        if (mesh == nullptr)
            return;
        // The mesh is reset and awakened before it is linked, so the wrapper does not refer to a
        // mesh that is still being set up.
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        Scripting::LinkWrapperToObject(ToScriptingObject(self), *mesh);
    }

    void Clear(ScriptObject* self, bool keepVertexLayout) { MeshOf(self).Clear(keepVertexLayout); }
    bool GetCanAccess(ScriptObject* self) { return MeshOf(self).IsReadable(); }
    void PrintErrorCantAccessMesh(ScriptObject* self, int32_t channel) { LogCantAccess(MeshOf(self), ChannelName(channel)); }
    void PrintErrorCantAccessMeshForIndices(ScriptObject* self) { LogCantAccess(MeshOf(self), "triangles/indices"); }

    // Lets the two submesh messages below be logged for a wrapper without a native mesh as well.
    // They then carry the ID 0, where MeshOf would take the raising path.
    int32_t InstanceIDOrZero(ScriptObject* self)
    {
        Mesh* mesh = NativeOrNull<Mesh>(self);
        return mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
    void PrintErrorBadSubmeshIndexTriangles(ScriptObject* self) { ErrorString("Failed getting triangles. Submesh index is out of bounds.", InstanceIDOrZero(self)); }
    void PrintErrorBadSubmeshIndexIndices(ScriptObject* self) { ErrorString("Failed getting indices. Submesh index is out of bounds.", InstanceIDOrZero(self)); }

    // Bytes per value the mesh channel setter reads for the channel, format
    // and dimension; 0 for a combination it does not take.
    int32_t ChannelElementSize(int32_t channel, int32_t format, int32_t dim)
    {
        switch (channel)
        {
            case kScriptChannelVertex:
            case kScriptChannelNormal:
                // Positions and normals are three floats, 12 bytes, whatever format and dimension
                // were passed.
                return 3 * static_cast<int32_t>(sizeof(float));
            case kScriptChannelColor:
                // Four bytes for packed colours and 16 for float colours. SetArrayForChannelImpl
                // picks its setter by the same test, and the two have to agree.
                return format == kScriptColor32Format ? static_cast<int32_t>(sizeof(ColorRGBA32)) : 4 * static_cast<int32_t>(sizeof(float));
            case kScriptChannelTangent:
                return 4 * static_cast<int32_t>(sizeof(float));
            default:
                // A uv set takes two to four floats per vertex: channel 5 with dimension 3 gives
                // 12 bytes. Dimension 1, or a channel number outside the enum, gives 0, which
                // CheckedValues refuses.
                return channel >= kScriptChannelTexCoord0 && channel <= kScriptChannelTexCoord3 && dim >= 2 && dim <= 4 ? dim * static_cast<int32_t>(sizeof(float)) : 0;
        }
    }

    // The storage of the first count elements of a script array, or null
    // with the refusal logged: a count outside the array's length, or
    // elements of another size than the setter reads, would make the copy
    // read past the array or misread it.
    const void* CheckedValues(Mesh& mesh, const char* what, ScriptObject* values, int32_t count, int32_t elementSize)
    {
        const ScriptingObjectPtr array = ToScriptingObject(values);
        const int32_t length = Scripting::GetArrayLength(array);
        // The size comes from the array's own class, not from what the caller claims. The array is
        // dereferenced here, so callers handle a null array before calling.
        const int32_t arrayElementSize = ScriptLookup::GetElementSize(values->GetClass());
        // The count may be smaller than the length, in which case the first elements are used. It
        // is checked before the element size, so an array wrong in both ways is reported for its
        // count.
        if (count < 0 || count > length)
        {
            ErrorString(FormatString("Failed setting %s on mesh '%s': the count %d is outside the array's length %d.", what, mesh.GetName(), count, length).c_str(),
                mesh.GetInstanceID());
            return nullptr;
        }
        // A size of 0 means the channel, format and dimension do not go together, so no array can
        // match it.
        if (elementSize == 0 || arrayElementSize != elementSize)
        {
            ErrorString(FormatString("Failed setting %s on mesh '%s': the array's elements have %d bytes, the channel takes %d.", what, mesh.GetName(),
                            arrayElementSize, elementSize)
                            .c_str(),
                mesh.GetInstanceID());
            return nullptr;
        }
        // This points into the script array itself, not into a copy; the callers hand it to the
        // mesh setter straight away.
        return Scripting::GetArrayElementPtr(array, 0, elementSize);
    }

    // Writes one vertex channel from a script array. The values are checked first and the setter
    // for the channel is chosen afterwards, so a refused array returns before the mesh is touched.
    void SetArrayForChannelImpl(ScriptObject* self, int32_t channel, int32_t format, int32_t dim, ScriptObject* values, int32_t count)
    {
        Mesh& mesh = MeshOf(self);
        // The same condition as in ChannelElementSize, so that the cast below reads elements of
        // the size that was checked.
        const bool color32 = channel == kScriptChannelColor && format == kScriptColor32Format;
        const void* data = nullptr;
        if (values != nullptr)
        {
            // Null here means a refusal that has already been logged. A null values argument skips
            // this block instead and reaches the setter with null and a count of 0.
            data = CheckedValues(mesh, ChannelName(channel), values, count, ChannelElementSize(channel, format, dim));
            if (data == nullptr)
                return;
        }
        const uint32_t n = data != nullptr ? static_cast<uint32_t>(count) : 0u;
        switch (channel)
        {
            case kScriptChannelVertex:
                mesh.SetVertices(static_cast<const Vector3f*>(data), n);
                break;
            case kScriptChannelNormal:
                mesh.SetNormals(static_cast<const Vector3f*>(data), n);
                break;
            case kScriptChannelColor:
                if (color32)
                    mesh.SetColors32(static_cast<const ColorRGBA32*>(data), n);
                else
                    mesh.SetColors(static_cast<const ColorRGBAf*>(data), n);
                break;
            case kScriptChannelTangent:
                mesh.SetTangents(static_cast<const Vector4f*>(data), n);
                break;
            default:
                // The size is tested again because a null array skips CheckedValues, so an unknown
                // channel or dimension can get this far; it is then ignored.
                if (ChannelElementSize(channel, format, dim) != 0)
                    mesh.SetUVs(channel - kScriptChannelTexCoord0, static_cast<const float*>(data), dim, n);
                break;
        }
    }

    // The native channel of a script channel (uv sets follow the colour).
    int32_t NativeChannel(int32_t channel)
    {
        switch (channel)
        {
            case kScriptChannelVertex: return kVertexChannelVertex;
            case kScriptChannelNormal: return kVertexChannelNormal;
            case kScriptChannelColor: return kVertexChannelColor;
            case kScriptChannelTangent: return kVertexChannelTangent;
            // Relies on the native uv channels being consecutive too: script channel 5 becomes
            // kVertexChannelTexCoord0 + 2. There is no range test here, since unlisted numbers
            // also take this branch.
            default: return kVertexChannelTexCoord0 + (channel - kScriptChannelTexCoord0);
        }
    }

    bool HasChannel(ScriptObject* self, int32_t channel)
    {
        Mesh& mesh = MeshOf(self);
        // Tested before the mapping, because NativeChannel would turn any other number into some
        // native channel index.
        if (channel < kScriptChannelVertex || channel > kScriptChannelTangent)
            return false;
        // A channel the mesh does not store has dimension 0.
        return mesh.GetVertexData().GetChannel(NativeChannel(channel)).dimension != 0;
    }

    // Returns a new script array with one element per vertex, filled from the channel. The element
    // class and the number of floats copied are chosen separately and must describe the same size.
    ScriptObject* GetAllocArrayFromChannelImpl(ScriptObject* self, int32_t channel, int32_t format, int32_t dim)
    {
        Mesh& mesh = MeshOf(self);
        const uint32_t count = mesh.GetVertexCount();
        const EngineScriptClasses& classes = GetEngineScriptClasses();
        // Packed colours are handled apart because they are four bytes each and cannot go through
        // the float path below.
        if (channel == kScriptChannelColor && format == kScriptColor32Format)
        {
            ScriptingObjectPtr array = Scripting::NewArray(classes.Class(kEngineScript_Color32), 4, static_cast<int32_t>(count));
            // A mesh without vertices yields an array of length 0, and no element address is taken
            // from it.
            if (array != nullptr && count != 0)
                mesh.GetColors32(static_cast<ColorRGBA32*>(Scripting::GetArrayElementPtr(array, 0, 4)));
            return ToScriptObject(array);
        }
        // The colour channel takes the Color class whatever dimension was passed; the other
        // channels choose their vector class by dimension.
        const ScriptClass* klass = channel == kScriptChannelColor ? classes.Class(kEngineScript_Color)
            : dim == 2                                              ? classes.Class(kEngineScript_Vector2)
            : dim == 3                                              ? classes.Class(kEngineScript_Vector3)
            : dim == 4                                              ? classes.Class(kEngineScript_Vector4)
                                                                    : nullptr;
        // A dimension with no matching script class returns null, not an empty array.
        if (klass == nullptr)
            return nullptr;
        // For three vertices and dimension 3, the array has three 12-byte elements and the mesh
        // writes nine floats into it.
        const int32_t floats = channel == kScriptChannelColor ? 4 : dim;
        ScriptingObjectPtr array = Scripting::NewArray(klass, floats * 4, static_cast<int32_t>(count));
        if (array != nullptr && count != 0)
            mesh.GetChannelAsFloats(NativeChannel(channel), floats, static_cast<float*>(Scripting::GetArrayElementPtr(array, 0, floats * 4)));
        return ToScriptObject(array);
    }

    // A script list keeps its backing array in its first field.
    ScriptObject* ExtractArrayFromList(ScriptObject* list) { return list != nullptr ? *ScriptObjectFirstField<ScriptObject*>(ToScriptingObject(list)) : nullptr; }

    ScriptObject* GetIndicesImpl(ScriptObject* self, int32_t submesh)
    {
        Mesh& mesh = MeshOf(self);
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        // The sign is tested before the cast, since -1 would become a large unsigned number. An
        // index out of bounds leaves the list empty, so the script gets an array of length 0 and
        // nothing is logged here.
        if (submesh >= 0 && static_cast<uint32_t>(submesh) < mesh.GetSubMeshCount())
            mesh.GetIndices(indices, static_cast<uint32_t>(submesh));
        ScriptingObjectPtr array = Scripting::NewArray(GetCorlibScriptClasses().int32, 4, static_cast<int32_t>(indices.size()));
        // Native indices are unsigned and the script array holds signed integers, but both are
        // four bytes wide, so the block is copied as it is.
        if (array != nullptr && !indices.empty())
            memcpy(Scripting::GetArrayElementPtr(array, 0, 4), indices.data(), indices.size() * sizeof(uint32_t));
        return ToScriptObject(array);
    }

    bool SetTrianglesImpl(ScriptObject* self, int32_t submesh, ScriptObject* triangles, int32_t count, bool calculateBounds)
    {
        Mesh& mesh = MeshOf(self);
        // A submesh of -1 means the whole mesh: it is given exactly one submesh and the triangles
        // go to index 0, even if it had none before.
        if (submesh == -1)
        {
            mesh.SetSubMeshCount(1);
            submesh = 0;
        }
        // Other negative numbers are refused before the cast to unsigned below. The upper bound is
        // not tested here; the index goes on to SetIndices, whose result is returned.
        if (submesh < 0)
            return false;
        const void* data = nullptr;
        if (triangles != nullptr)
        {
            // The element size alone is not enough here: float and unsigned arrays also have
            // four-byte elements and would pass CheckedValues, so the class is compared first.
            if (triangles->GetClass()->elementClass != GetCorlibScriptClasses().int32)
            {
                ErrorString(FormatString("Failed setting triangles on mesh '%s': the array does not hold integers.", mesh.GetName()).c_str(), mesh.GetInstanceID());
                return false;
            }
            data = CheckedValues(mesh, "triangles", triangles, count, static_cast<int32_t>(sizeof(int32_t)));
            if (data == nullptr)
                return false;
        }
        // A null triangles array arrives here as null with a count of 0.
        return mesh.SetIndices(static_cast<const uint32_t*>(data), data != nullptr ? static_cast<uint32_t>(count) : 0u, static_cast<uint32_t>(submesh),
            kPrimitiveTriangles, calculateBounds);
    }

    void RecalculateBounds(ScriptObject* self)
    {
        Mesh& mesh = MeshOf(self);
        // The flag is tested natively here, so an unreadable mesh is logged and left as it is even
        // if the script did not ask first.
        if (mesh.IsReadable())
            mesh.RecalculateBounds();
        else
            ErrorString(FormatString("Not allowed to call RecalculateBounds() on mesh '%s'", mesh.GetName()).c_str(), mesh.GetInstanceID());
    }

    void RecalculateNormals(ScriptObject* self)
    {
        Mesh& mesh = MeshOf(self);
        // The same guard as for the bounds, with its own method name in the message.
        if (mesh.IsReadable())
            mesh.RecalculateNormals();
        else
            ErrorString(FormatString("Not allowed to call RecalculateNormals() on mesh '%s'", mesh.GetName()).c_str(), mesh.GetInstanceID());
    }

    int32_t GetSubMeshCount(ScriptObject* self) { return static_cast<int32_t>(MeshOf(self).GetSubMeshCount()); }

    void SetSubMeshCount(ScriptObject* self, int32_t count)
    {
        Mesh& mesh = MeshOf(self);
        // Refused before the conversion, which would turn -1 into 4294967295 submeshes.
        if (count < 0)
            ErrorString("subMeshCount can't be set to negative value", mesh.GetInstanceID());
        else
            mesh.SetSubMeshCount(static_cast<uint32_t>(count));
    }

    void MarkDynamic(ScriptObject* self)
    {
        Mesh& mesh = MeshOf(self);
        // An unreadable mesh is skipped without a message, unlike the two recalculating calls.
        if (mesh.IsReadable())
            mesh.MarkDynamic();
    }

    // Not a plain read: the first call makes the filter's own copy of its shared mesh, and from
    // then on get_sharedMesh returns that copy too.
    ScriptObject* GetInstantiatedMesh(ScriptObject* self) { return WrapperOf(NativeOrRaise<MeshFilter>(self)->GetMesh()); }

    ScriptObject* GetSharedMesh(ScriptObject* self)
    {
        // The filter holds a reference that has to be resolved to a native pointer before its
        // wrapper can be looked up. No copy is made on this path.
        PPtr<Mesh> mesh(NativeOrRaise<MeshFilter>(self)->GetSharedMesh());
        return WrapperOf(static_cast<Mesh*>(mesh));
    }

    void SetSharedMesh(ScriptObject* self, ScriptObject* mesh)
    {
        // The filter is given the mesh's instance ID, not its pointer, so the native mesh is not
        // resolved here.
        NativeOrRaise<MeshFilter>(self)->SetSharedMesh(Scripting::GetInstanceIDFromObject(ToScriptingObject(mesh)));
    }

    // Despite the name it shares with the filter's call, the native GetMesh returns the assigned
    // mesh itself here, and the script sees null when there is none.
    ScriptObject* GetSkinnedSharedMesh(ScriptObject* self)
    {
        return WrapperOf(NativeOrRaise<SkinnedMeshRenderer>(self)->GetMesh());
    }
}

void RegisterMeshBindings()
{
    // The names hold the class and method without parameter types. Property accessors are
    // registered under their get_ and set_ names.
    RegisterInternalCall("TarvoEngine.Mesh::Internal_Create", &InternalCreate);
    RegisterInternalCall("TarvoEngine.Mesh::Clear", &Clear);
    RegisterInternalCall("TarvoEngine.Mesh::get_canAccess", &GetCanAccess);
    RegisterInternalCall("TarvoEngine.Mesh::PrintErrorCantAccessMesh", &PrintErrorCantAccessMesh);
    RegisterInternalCall("TarvoEngine.Mesh::PrintErrorCantAccessMeshForIndices", &PrintErrorCantAccessMeshForIndices);
    RegisterInternalCall("TarvoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles", &PrintErrorBadSubmeshIndexTriangles);
    RegisterInternalCall("TarvoEngine.Mesh::PrintErrorBadSubmeshIndexIndices", &PrintErrorBadSubmeshIndexIndices);
    RegisterInternalCall("TarvoEngine.Mesh::SetArrayForChannelImpl", &SetArrayForChannelImpl);
    RegisterInternalCall("TarvoEngine.Mesh::GetAllocArrayFromChannelImpl", &GetAllocArrayFromChannelImpl);
    RegisterInternalCall("TarvoEngine.Mesh::HasChannel", &HasChannel);
    RegisterInternalCall("TarvoEngine.Mesh::ExtractArrayFromList", &ExtractArrayFromList);
    RegisterInternalCall("TarvoEngine.Mesh::GetIndicesImpl", &GetIndicesImpl);
    RegisterInternalCall("TarvoEngine.Mesh::SetTrianglesImpl", &SetTrianglesImpl);
    RegisterInternalCall("TarvoEngine.Mesh::RecalculateBounds", &RecalculateBounds);
    RegisterInternalCall("TarvoEngine.Mesh::RecalculateNormals", &RecalculateNormals);
    RegisterInternalCall("TarvoEngine.Mesh::get_subMeshCount", &GetSubMeshCount);
    RegisterInternalCall("TarvoEngine.Mesh::set_subMeshCount", &SetSubMeshCount);
    RegisterInternalCall("TarvoEngine.Mesh::MarkDynamic", &MarkDynamic);
}

// Registered apart from the mesh calls, so code that needs both must call both functions. The
// skinned renderer's getter is included here.
void RegisterMeshFilterBindings()
{
    RegisterInternalCall("TarvoEngine.MeshFilter::get_mesh", &GetInstantiatedMesh);
    RegisterInternalCall("TarvoEngine.MeshFilter::get_sharedMesh", &GetSharedMesh);
    RegisterInternalCall("TarvoEngine.MeshFilter::set_sharedMesh", &SetSharedMesh);
    RegisterInternalCall("TarvoEngine.SkinnedMeshRenderer::get_sharedMesh", &GetSkinnedSharedMesh);
}
