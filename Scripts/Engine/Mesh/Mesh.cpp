/*
 * Carries the script Mesh and MeshFilter calls over to the engine and registers both classes with
 * the script runtime. Most methods are thin: a static ICall names the target by its script
 * signature and is invoked with this as the first argument. The index and channel setters first
 * ask get_canAccess, and print an error instead of writing when it says no. Bad submesh indices
 * are printed as well, while an unknown channel or texture coordinate set raises
 * ArgumentException.
 */
#include "Scripts/Engine/Mesh/Mesh.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Mesh/MeshRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        // Marked noreturn because DefaultComponentCount ends in this call and has no return value
        // after it.
        [[noreturn]] void RaiseArgument(const char* message, const char* paramName)
        {
            Ref<ArgumentException> exception = New<ArgumentException>(String::NewFromUTF8(message), String::NewFromUTF8(paramName));
            Raise(exception);
        }
    }

    // The signature lists the mesh as a parameter: Internal_Create receives it as an ordinary
    // argument, not as a receiver as in the calls below.
    void Mesh::Ctor()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::Internal_Create(TarvoEngine.Mesh)" };
        s_Call(this);
    }

    void Mesh::Clear(bool keepVertexLayout)
    {
        static ICall<void(Ref<Mesh>, bool)> s_Call{ "TarvoEngine.Mesh::Clear(System.Boolean)" };
        s_Call(this, keepVertexLayout);
    }

    void Mesh::MarkDynamic()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::MarkDynamic()" };
        s_Call(this);
    }

    void Mesh::RecalculateBounds()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::RecalculateBounds()" };
        s_Call(this);
    }

    void Mesh::RecalculateNormals()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::RecalculateNormals()" };
        s_Call(this);
    }

    // Nothing is cached on the script side: each read is an internal call, so loops should keep
    // the count in a local.
    int32_t Mesh::get_subMeshCount()
    {
        static ICall<int32_t(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::get_subMeshCount()" };
        return s_Call(this);
    }

    void Mesh::set_subMeshCount(int32_t value)
    {
        static ICall<void(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::set_subMeshCount(System.Int32)" };
        s_Call(this, value);
    }

    // Passes -1 in place of a submesh index. CheckSubmesh rejects negative indices, so this setter
    // tests access on its own. Bounds are always recalculated here, while SetTriangles leaves that
    // to its caller.
    void Mesh::set_triangles(const Ref<Array<int32_t>>& triangles)
    {
        if (get_canAccess())
            SetTrianglesImpl(-1, triangles, LengthOrZero(triangles), true);
        else
            PrintErrorCantAccessMeshForIndices();
    }

    void Mesh::SetTriangles(const Ref<Array<int32_t>>& triangles, int32_t submesh, bool calculateBounds)
    {
        // With a bad index or an inaccessible mesh the error has already been printed by
        // CheckSubmesh, and the mesh keeps its triangles.
        if (CheckSubmesh(submesh, false))
            SetTrianglesImpl(submesh, triangles, LengthOrZero(triangles), calculateBounds);
    }

    Ref<Array<int32_t>> Mesh::GetIndices(int32_t submesh)
    {
        // A failed check yields an empty array, not null, so callers can read its length without
        // testing it first.
        return CheckSubmesh(submesh, true) ? GetIndicesImpl(submesh) : Array<int32_t>::New(0);
    }

    // Shared gate for the methods that take a submesh index. It prints the reason itself, so a
    // caller that gets false only has to stop. indicesForm picks which of the two index messages
    // is printed.
    bool Mesh::CheckSubmesh(int32_t submesh, bool indicesForm)
    {
        // Access comes first: an inaccessible mesh reports that one error, and its submesh count
        // is never asked for.
        if (!get_canAccess())
        {
            PrintErrorCantAccessMeshForIndices();
            return false;
        }
        // With two submeshes 0 and 1 pass and 2 fails; with none, every index fails. A negative
        // index is turned down before the count is fetched.
        if (submesh >= 0 && submesh < get_subMeshCount())
            return true;
        if (indicesForm)
            PrintErrorBadSubmeshIndexIndices();
        else
            PrintErrorBadSubmeshIndexTriangles();
        return false;
    }

    // The array travels as the untyped ArrayBase, matching System.Array in the signature, with its
    // length alongside. The signature text and the ICall type describe the same parameters and
    // must be changed together.
    bool Mesh::SetTrianglesImpl(int32_t submesh, const Ref<ArrayBase>& triangles, int32_t arraySize, bool calculateBounds)
    {
        static ICall<bool(Ref<Mesh>, int32_t, Ref<ArrayBase>, int32_t, bool)> s_Call{
            "TarvoEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)" };
        return s_Call(this, submesh, triangles, arraySize, calculateBounds);
    }

    Ref<Array<int32_t>> Mesh::GetIndicesImpl(int32_t submesh)
    {
        static ICall<Ref<Array<int32_t>>(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::GetIndicesImpl(System.Int32)" };
        return s_Call(this, submesh);
    }

    // Used for index data, which belongs to no vertex channel; PrintErrorCantAccessMesh is the
    // counterpart that names the channel.
    void Mesh::PrintErrorCantAccessMeshForIndices()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::PrintErrorCantAccessMeshForIndices()" };
        s_Call(this);
    }

    void Mesh::PrintErrorBadSubmeshIndexTriangles()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles()" };
        s_Call(this);
    }

    void Mesh::PrintErrorBadSubmeshIndexIndices()
    {
        static ICall<void(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::PrintErrorBadSubmeshIndexIndices()" };
        s_Call(this);
    }

    Ref<Mesh> MeshFilter::get_mesh()
    {
        static ICall<Ref<Mesh>(Ref<MeshFilter>)> s_Call{ "TarvoEngine.MeshFilter::get_mesh()" };
        return s_Call(this);
    }

    Ref<Mesh> MeshFilter::get_sharedMesh()
    {
        static ICall<Ref<Mesh>(Ref<MeshFilter>)> s_Call{ "TarvoEngine.MeshFilter::get_sharedMesh()" };
        return s_Call(this);
    }

    void MeshFilter::set_sharedMesh(const Ref<Mesh>& mesh)
    {
        static ICall<void(Ref<MeshFilter>, Ref<Mesh>)> s_Call{ "TarvoEngine.MeshFilter::set_sharedMesh(TarvoEngine.Mesh)" };
        s_Call(this, mesh);
    }

    // Gives the number of floats per vertex for a channel: 3 for positions and normals, 4 for
    // colours and tangents, 2 for texture coordinates.
    int32_t Mesh::DefaultComponentCount(InternalShaderChannel channel)
    {
        // There is no default label, so compilers can warn when a new enumerator is left out. A
        // number cast to the enum that matches no case falls through to the raise below.
        switch (channel)
        {
            case InternalShaderChannel::Vertex:
            case InternalShaderChannel::Normal:
                return 3;
            case InternalShaderChannel::Color:
            case InternalShaderChannel::Tangent:
                return 4;
            case InternalShaderChannel::TexCoord0:
            case InternalShaderChannel::TexCoord1:
            case InternalShaderChannel::TexCoord2:
            case InternalShaderChannel::TexCoord3:
                return 2;
        }
        RaiseArgument("Unknown vertex channel: use 0 to 7.", "channel");
    }

    // Turns a texture coordinate set number into its channel, so 2 becomes TexCoord2. Out-of-range
    // numbers raise; LogInvalidUVIndex is the variant that only logs.
    Mesh::InternalShaderChannel Mesh::TexCoordChannel(int32_t uvIndex)
    {
        // This has to come before the cast: the addition would otherwise run on into a
        // neighbouring channel or a value with no enumerator.
        if (uvIndex < 0 || uvIndex > 3)
            RaiseArgument("Unknown texture coordinate set: use 0 to 3.", "uvIndex");
        // Relies on TexCoord0 to TexCoord3 having consecutive values; reordering the enum would
        // break it without a compile error.
        return static_cast<InternalShaderChannel>(static_cast<int32_t>(InternalShaderChannel::TexCoord0) + uvIndex);
    }

    // Checks access before a channel is written; on failure the message names the channel and the
    // data is dropped. format and dim describe the elements of values, since ArrayBase does not
    // give their type.
    void Mesh::SetChannelData(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim, const Ref<ArrayBase>& values, int32_t valuesCount)
    {
        if (get_canAccess())
            SetArrayForChannelImpl(channel, format, dim, values, valuesCount);
        else
            PrintErrorCantAccessMesh(channel);
    }

    void Mesh::LogInvalidUVIndex() { Debug::LogError(String::NewFromUTF8("The texture coordinate set index is invalid: use 0 to 3.")); }

    void Mesh::SetArrayForChannelImpl(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim, const Ref<ArrayBase>& values, int32_t arraySize)
    {
        static ICall<void(Ref<Mesh>, int32_t, int32_t, int32_t, Ref<ArrayBase>, int32_t)> s_Call{
            "TarvoEngine.Mesh::SetArrayForChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/InternalVertexChannelType,System.Int32,System.Array,System.Int32)" };
        // Enums cross as int32_t although the signature names the nested enum types, so the ICall
        // type above lists plain integers in their place.
        s_Call(this, static_cast<int32_t>(channel), static_cast<int32_t>(format), dim, values, arraySize);
    }

    // The result is an untyped ArrayBase because the element type depends on the arguments; a
    // caller that needs a typed array has to convert it.
    Ref<ArrayBase> Mesh::GetAllocArrayFromChannelImpl(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim)
    {
        static ICall<Ref<ArrayBase>(Ref<Mesh>, int32_t, int32_t, int32_t)> s_Call{
            "TarvoEngine.Mesh::GetAllocArrayFromChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/InternalVertexChannelType,System.Int32)" };
        return s_Call(this, static_cast<int32_t>(channel), static_cast<int32_t>(format), dim);
    }

    bool Mesh::HasChannel(InternalShaderChannel channel)
    {
        static ICall<bool(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::HasChannel(TarvoEngine.Mesh/InternalShaderChannel)" };
        return s_Call(this, static_cast<int32_t>(channel));
    }

    // Works on the list alone: no mesh is passed, and the signature has System.Object as its sole
    // parameter.
    Ref<ArrayBase> Mesh::ExtractArrayFromList(const Ref<ScriptObject>& list)
    {
        static ICall<Ref<ArrayBase>(Ref<ScriptObject>)> s_Call{ "TarvoEngine.Mesh::ExtractArrayFromList(System.Object)" };
        return s_Call(list);
    }

    // Decides whether set_triangles, CheckSubmesh and SetChannelData go ahead. It is asked anew
    // each time, so a change in the engine is seen at the next call.
    bool Mesh::get_canAccess()
    {
        static ICall<bool(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::get_canAccess()" };
        return s_Call(this);
    }

    void Mesh::PrintErrorCantAccessMesh(InternalShaderChannel channel)
    {
        static ICall<void(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::PrintErrorCantAccessMesh(TarvoEngine.Mesh/InternalShaderChannel)" };
        s_Call(this, static_cast<int32_t>(channel));
    }
}

// Publishes the classes under their script names. A method missing from these chains is not
// registered here, even if C++ code can call it.
void RegisterMeshScriptClasses(ScriptRegistration& r)
{
    using TarvoEngine::Mesh;
    using TarvoEngine::MeshFilter;
    using Channel = Mesh::InternalShaderChannel;
    using Triangles = Ref<Array<int32_t>>;
    // Clear and SetTriangles are overloaded, so a static_cast has to pick the member for each
    // entry; both overloads share one script name and differ by parameters. The helpers carry
    // kMethodPrivate, while HasChannel is registered without it.
    r.Class<Mesh>("TarvoEngine", "Mesh")
        .Method<static_cast<void (Mesh::*)()>(&Mesh::Clear)>("Clear")
        .Method<static_cast<void (Mesh::*)(bool)>(&Mesh::Clear)>("Clear")
        .TARVO_METHOD(Mesh, MarkDynamic)
        .TARVO_METHOD(Mesh, RecalculateBounds)
        .TARVO_METHOD(Mesh, RecalculateNormals)
        .TARVO_METHOD(Mesh, get_subMeshCount)
        .TARVO_METHOD(Mesh, set_subMeshCount)
        .TARVO_METHOD(Mesh, get_vertices)
        .TARVO_METHOD(Mesh, set_vertices)
        .TARVO_METHOD(Mesh, get_normals)
        .TARVO_METHOD(Mesh, set_normals)
        .TARVO_METHOD(Mesh, get_uv)
        .TARVO_METHOD(Mesh, set_uv)
        .TARVO_METHOD(Mesh, set_triangles)
        .Method<static_cast<void (Mesh::*)(const Triangles&, int32_t)>(&Mesh::SetTriangles)>("SetTriangles")
        .Method<static_cast<void (Mesh::*)(const Triangles&, int32_t, bool)>(&Mesh::SetTriangles)>("SetTriangles")
        .TARVO_METHOD(Mesh, GetIndices)
        .Method<&Mesh::SetTrianglesImpl>("SetTrianglesImpl", kMethodPrivate)
        .Method<&Mesh::GetIndicesImpl>("GetIndicesImpl", kMethodPrivate)
        .Method<&Mesh::PrintErrorCantAccessMeshForIndices>("PrintErrorCantAccessMeshForIndices", kMethodPrivate)
        .Method<&Mesh::PrintErrorBadSubmeshIndexTriangles>("PrintErrorBadSubmeshIndexTriangles", kMethodPrivate)
        .Method<&Mesh::PrintErrorBadSubmeshIndexIndices>("PrintErrorBadSubmeshIndexIndices", kMethodPrivate)
        .Method<&Mesh::DefaultComponentCount>("DefaultComponentCount", kMethodPrivate)
        .Method<&Mesh::TexCoordChannel>("TexCoordChannel", kMethodPrivate)
        .Method<&Mesh::LengthOrZero>("LengthOrZero", kMethodPrivate)
        .Method<&Mesh::SetChannelData>("SetChannelData", kMethodPrivate)
        .Method<&Mesh::SetArrayForChannelImpl>("SetArrayForChannelImpl", kMethodPrivate)
        .Method<&Mesh::GetAllocArrayFromChannelImpl>("GetAllocArrayFromChannelImpl", kMethodPrivate)
        .Method<&Mesh::HasChannel>("HasChannel")
        .Method<&Mesh::ExtractArrayFromList>("ExtractArrayFromList", kMethodPrivate)
        .Method<&Mesh::get_canAccess>("get_canAccess", kMethodPrivate)
        .Method<&Mesh::PrintErrorCantAccessMesh>("PrintErrorCantAccessMesh", kMethodPrivate);
    // The namespace is empty because DeclaredIn nests the enum in Mesh, matching the
    // Mesh/InternalShaderChannel form used in the signatures above.
    r.Class<Channel>("", "InternalShaderChannel")
        .DeclaredIn<Mesh>()
        .Value("Vertex", Channel::Vertex)
        .Value("Normal", Channel::Normal)
        .Value("Color", Channel::Color)
        .Value("TexCoord0", Channel::TexCoord0)
        .Value("TexCoord1", Channel::TexCoord1)
        .Value("TexCoord2", Channel::TexCoord2)
        .Value("TexCoord3", Channel::TexCoord3)
        .Value("Tangent", Channel::Tangent);
    r.Class<Mesh::InternalVertexChannelType>("", "InternalVertexChannelType")
        .DeclaredIn<Mesh>()
        .Value("Float", Mesh::InternalVertexChannelType::Float)
        .Value("Color", Mesh::InternalVertexChannelType::Color);
    // sharedMesh is registered with a getter and a setter, mesh with a getter alone.
    r.Class<MeshFilter>("TarvoEngine", "MeshFilter")
        .TARVO_METHOD(MeshFilter, get_mesh)
        .TARVO_METHOD(MeshFilter, get_sharedMesh).TARVO_METHOD(MeshFilter, set_sharedMesh);
}
