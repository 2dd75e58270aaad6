// The Probetrix's interface window: three analog sensor sites and the
// digital one, the analog and digital sensor catalogues, the version line
// (with the NI-DAQmx version) and Help. The sites and catalogues stay plain
// controls until they draw and drag their sensors.
#pragma once

#include "CWinDUDInterfaceDlg.h"

#include "SSensorRecord.h"

#include <string>
#include <vector>

class CWinDUDProbetrixInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3034;
    static constexpr int kHelpTopic = 97;
    static constexpr int kDigitalCatalogueID = 2196;

    CWinDUDProbetrixInterfaceDlg();
    ~CWinDUDProbetrixInterfaceDlg() override;

    // The window belongs to a ZIVAProbetrixSource: asserted.
    void InitDUDControls() override;
    void UpdateControls() override;
    void OnHelp() override;

    // The two catalogues' sensors; the titles are kept (the template's
    // labels show them).
    void SetSensorCatalogs(const std::wstring& analogTitle, const std::vector<SSensorRecord>& analog,
                           const std::wstring& digitalTitle, const std::vector<SSensorRecord>& digital);
    const std::wstring& GetAnalogCatalogTitle() const { return mAnalogTitle; }
    const std::wstring& GetDigitalCatalogTitle() const { return mDigitalTitle; }
    const std::vector<SSensorRecord>& GetAnalogCatalog() const { return mAnalog; }
    const std::vector<SSensorRecord>& GetDigitalCatalog() const { return mDigital; }

private:
    std::wstring mAnalogTitle;
    std::wstring mDigitalTitle;
    std::vector<SSensorRecord> mAnalog;
    std::vector<SSensorRecord> mDigital;
};
