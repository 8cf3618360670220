/*
 * Allocates and frees the block that holds all modules of one system, using the same memory label
 * for both.
 */
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

#include "Runtime/Core/Memory/Memory.h"

ParticleSystemModules* ParticleSystemModules::Create()
{
    return new (kMemParticles, 16, __FILE__, __LINE__) ParticleSystemModules();
}

void ParticleSystemModules::Destroy(ParticleSystemModules* modules)
{
    DeleteWithLabel(modules, kMemParticles);
}
