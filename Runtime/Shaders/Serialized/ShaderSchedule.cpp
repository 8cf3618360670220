/*
 * Holds the default runtime shader and the lists of shaders that wait for later work. Scheduling
 * only appends an instance ID; ProcessScheduledShaders and ParseShadersWaitingForDevice later
 * resolve the IDs and do the work. The two schedule lists are changed under the mutex, while the
 * device list goes without it and stays on the main thread.
 */
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
Varnith::RuntimeShader* s_DefaultRuntimeShader = nullptr;
dynamic_array<int32_t> s_ScheduledResets(kMemShader);
dynamic_array<int32_t> s_ScheduledPassRemovals(kMemShader);
// Loaded while no device was current; main thread only, as loading is.
dynamic_array<int32_t> s_WaitingForDevice(kMemShader);
// Passes applied from render jobs schedule from those jobs.
Mutex s_ScheduleMutex;

int32_t InstanceIDOf(const Shader* shader)
{
    // A null shader is queued as 0. It resolves to no shader, but the list is then not empty, so
    // the next processing still resets the materials.
    return shader != nullptr ? shader->GetInstanceID() : 0;
}
}

Varnith::RuntimeShader* Shader::GetDefaultRuntimeShader()
{
    return s_DefaultRuntimeShader;
}

void Shader::SetDefaultRuntimeShader(Varnith::RuntimeShader* runtimeShader)
{
    s_DefaultRuntimeShader = runtimeShader;
}

void Shader::ScheduleReset(const Shader* shader)
{
    ScopedMutexLock lock(s_ScheduleMutex);
    // Storing the ID instead of the pointer lets a shader be destroyed while queued; its ID then
    // no longer resolves.
    s_ScheduledResets.push_back(InstanceIDOf(shader));
}

void Shader::ScheduleUnsupportedPassRemoval(const Shader* shader)
{
    ScopedMutexLock lock(s_ScheduleMutex);
    s_ScheduledPassRemovals.push_back(InstanceIDOf(shader));
}

const dynamic_array<int32_t>& Shader::GetScheduledResets()
{
    return s_ScheduledResets;
}

const dynamic_array<int32_t>& Shader::GetScheduledPassRemovals()
{
    return s_ScheduledPassRemovals;
}

void Shader::ClearScheduledShaders()
{
    ScopedMutexLock lock(s_ScheduleMutex);
    s_ScheduledResets.clear_dealloc();
    s_ScheduledPassRemovals.clear_dealloc();
    s_WaitingForDevice.clear_dealloc();
}

void Shader::WaitForDevice()
{
    m_NeedsParse = true;
    // Keeps each shader in the list once, however often it is told to wait.
    for (int32_t instanceID : s_WaitingForDevice)
        if (instanceID == GetInstanceID())
            return;
    s_WaitingForDevice.push_back(GetInstanceID());
}

dynamic_array<int32_t> Shader::TakeShadersWaitingForDevice()
{
    // Copied out before clearing, so a shader that has to wait again during parsing goes into a
    // fresh list.
    dynamic_array<int32_t> taken(s_WaitingForDevice);
    s_WaitingForDevice.clear_dealloc();
    return taken;
}

void Shader::ClearScheduledResets()
{
    ScopedMutexLock lock(s_ScheduleMutex);
    s_ScheduledResets.clear();
}

void Shader::ClearScheduledPassRemovals()
{
    ScopedMutexLock lock(s_ScheduleMutex);
    s_ScheduledPassRemovals.clear();
}
