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
        [[noreturn]] void RaiseArgument(const char* message, const char* paramName)
        {
            Ref<ArgumentException> exception = New<ArgumentException>(String::NewFromUTF8(message), String::NewFromUTF8(paramName));
            Raise(exception);
        }
    }

    int32_t Mesh::DefaultComponentCount(InternalShaderChannel channel)
    {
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

    Mesh::InternalShaderChannel Mesh::TexCoordChannel(int32_t uvIndex)
    {
        if (uvIndex < 0 || uvIndex > 3)
            RaiseArgument("Unknown texture coordinate set: use 0 to 3.", "uvIndex");
        return static_cast<InternalShaderChannel>(static_cast<int32_t>(InternalShaderChannel::TexCoord0) + uvIndex);
    }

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
        s_Call(RefTo(this), static_cast<int32_t>(channel), static_cast<int32_t>(format), dim, values, arraySize);
    }

    Ref<ArrayBase> Mesh::GetAllocArrayFromChannelImpl(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim)
    {
        static ICall<Ref<ArrayBase>(Ref<Mesh>, int32_t, int32_t, int32_t)> s_Call{
            "TarvoEngine.Mesh::GetAllocArrayFromChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/InternalVertexChannelType,System.Int32)" };
        return s_Call(RefTo(this), static_cast<int32_t>(channel), static_cast<int32_t>(format), dim);
    }

    bool Mesh::HasChannel(InternalShaderChannel channel)
    {
        static ICall<bool(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::HasChannel(TarvoEngine.Mesh/InternalShaderChannel)" };
        return s_Call(RefTo(this), static_cast<int32_t>(channel));
    }

    Ref<ArrayBase> Mesh::ExtractArrayFromList(const Ref<ScriptObject>& list)
    {
        static ICall<Ref<ArrayBase>(Ref<ScriptObject>)> s_Call{ "TarvoEngine.Mesh::ExtractArrayFromList(System.Object)" };
        return s_Call(list);
    }

    bool Mesh::get_canAccess()
    {
        static ICall<bool(Ref<Mesh>)> s_Call{ "TarvoEngine.Mesh::get_canAccess()" };
        return s_Call(RefTo(this));
    }

    void Mesh::PrintErrorCantAccessMesh(InternalShaderChannel channel)
    {
        static ICall<void(Ref<Mesh>, int32_t)> s_Call{ "TarvoEngine.Mesh::PrintErrorCantAccessMesh(TarvoEngine.Mesh/InternalShaderChannel)" };
        s_Call(RefTo(this), static_cast<int32_t>(channel));
    }
}

void RegisterMeshScriptClasses(ScriptRegistration& r)
{
    using TarvoEngine::Mesh;
    using Channel = Mesh::InternalShaderChannel;
    r.Class<Mesh>("TarvoEngine", "Mesh")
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
        .Value("Float", Mesh::InternalVertexChannelType::Float);
}
