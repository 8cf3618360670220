#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
Varnith::RuntimeShader* s_DefaultRuntimeShader = nullptr;
dynamic_array<int32_t> s_ScheduledResets(kMemShader);
dynamic_array<int32_t> s_ScheduledPassRemovals(kMemShader);
// Passes applied from render jobs schedule from those jobs.
Mutex s_ScheduleMutex;

int32_t InstanceIDOf(const Shader* shader)
{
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
