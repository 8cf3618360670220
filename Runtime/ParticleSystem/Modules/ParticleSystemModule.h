#pragma once
// ParticleSystemModule: the base of every particle system module. A module
// takes part in the simulation only while enabled, and stores "enabled"
// first, the stream aligned to 4 after it. Its only virtual operation is the
// destructor: modules are reached as members of the module set, never
// through the base.
class ParticleSystemModule
{
public:
    ParticleSystemModule() = default;
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

protected:
    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

    bool m_Enabled = false;
};
