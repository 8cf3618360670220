#include "Runtime/Analytics/Connect/ConnectSubSettings.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

template<class TransferFunction>
void CrashReportingSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_EventUrl, "m_EventUrl");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

template<class TransferFunction>
void TarvoPurchasingSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
}

void ServiceSwitchSettings::Reset()
{
    m_Enabled = false;
    m_InitializeOnStartup = true;
    m_TestMode = false;
}

template<class TransferFunction>
void ServiceSwitchSettings::TransferSwitches(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
}

template<class TransferFunction>
void TarvoAnalyticsSettings::Transfer(TransferFunction& transfer)
{
    TransferSwitches(transfer);
    transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
    transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
    transfer.Align();
}

void TarvoAdsSettings::Reset()
{
    ServiceSwitchSettings::Reset();
    m_EnabledPlatforms = 4294967295u;
    m_IosGameId.clear();
    m_AndroidGameId.clear();
}

template<class TransferFunction>
void TarvoAdsSettings::Transfer(TransferFunction& transfer)
{
    TransferSwitches(transfer);
    transfer.Transfer(m_EnabledPlatforms, "m_EnabledPlatforms");
    transfer.Transfer(m_IosGameId, "m_IosGameId");
    transfer.Transfer(m_AndroidGameId, "m_AndroidGameId");
}

template<class TransferFunction>
void PerformanceReportingSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(CrashReportingSettings)
INSTANTIATE_TEMPLATE_TRANSFER(TarvoPurchasingSettings)
INSTANTIATE_TEMPLATE_TRANSFER(TarvoAnalyticsSettings)
INSTANTIATE_TEMPLATE_TRANSFER(TarvoAdsSettings)
INSTANTIATE_TEMPLATE_TRANSFER(PerformanceReportingSettings)
