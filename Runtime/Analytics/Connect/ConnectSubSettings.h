#pragma once
// The per-service records inside the connect settings: crash reporting,
// purchasing, analytics, ads and performance reporting. Each is loaded and
// kept for the serialized form; the connect client and performance
// reporting read a few of their flags.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class TarvoConnectSettings;

class BaseConnectSettings
{
public:
    virtual ~BaseConnectSettings() {}
    virtual void SetOwner(TarvoConnectSettings* newOwner) { owner = newOwner; }
    // The defaults of the flags and numbers; URL strings keep their values.
    virtual void Reset() = 0;

protected:
    TarvoConnectSettings* owner = nullptr;
};

class CrashReportingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "CrashReportingSettings"; }
    void Reset() override { m_Enabled = false; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    core::string m_EventUrl;
    bool m_Enabled = false;
};

class TarvoPurchasingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "TarvoPurchasingSettings"; }
    void Reset() override { m_Enabled = m_TestMode = false; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool m_Enabled = false;
    bool m_TestMode = false;
};

// The switches the analytics and ads records share, in their serialized
// order, then the alignment.
class ServiceSwitchSettings : public BaseConnectSettings
{
public:
    void Reset() override;
    template<class TransferFunction>
    void TransferSwitches(TransferFunction& transfer);

    bool m_Enabled = false;
    bool m_InitializeOnStartup = true;
    bool m_TestMode = false;
};

class TarvoAnalyticsSettings : public ServiceSwitchSettings
{
public:
    static const char* GetTypeString() { return "TarvoAnalyticsSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    core::string m_TestEventUrl;
    core::string m_TestConfigUrl;
};

class TarvoAdsSettings : public ServiceSwitchSettings
{
public:
    static const char* GetTypeString() { return "TarvoAdsSettings"; }
    // The switches and platforms to their defaults, both game ids emptied.
    void Reset() override;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_EnabledPlatforms = 4294967295u;
    core::string m_IosGameId;
    core::string m_AndroidGameId;
};

class PerformanceReportingSettings : public BaseConnectSettings
{
public:
    static const char* GetTypeString() { return "PerformanceReportingSettings"; }
    void Reset() override { m_Enabled = false; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool m_Enabled = false;
};
