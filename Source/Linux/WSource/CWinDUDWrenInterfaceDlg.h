// The Wren's interface window: the sensor catalogue on the left, the one
// sensor site with the sensor's name and value on the right, the version
// line, Identify and Help. The site button and the catalogue stay plain
// controls until they draw and drag their sensors.
#pragma once

#include "CWinDUDInterfaceDlg.h"

#include "SSensorRecord.h"

#include <string>
#include <vector>

class CWinDUDWrenInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3035;
    static constexpr int kHelpTopic = 91;

    CWinDUDWrenInterfaceDlg();
    ~CWinDUDWrenInterfaceDlg() override;

    // The window belongs to a ZIVAWrenSource: asserted.
    void InitDUDControls() override;
    void UpdateControls() override;
    void OnHelp() override;

    // The catalogue's sensors; the title is kept, not shown.
    void SetSensorCatalog(const std::wstring& title, const std::vector<SSensorRecord>& sensors);
    const std::wstring& GetCatalogTitle() const { return mCatalogTitle; }
    const std::vector<SSensorRecord>& GetCatalogSensors() const { return mCatalogSensors; }

private:
    std::wstring mCatalogTitle;
    std::vector<SSensorRecord> mCatalogSensors;
};
