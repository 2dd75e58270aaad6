// The Wren's interface window: the sensor catalogue on the left to drag
// sensors from, the one sensor site with the sensor's name and value on the
// right, the version line, Identify and Help.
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

    // Without the application brain or the controller nothing happens;
    // otherwise the source must be a ZIVAWrenSource (asserted) and the site
    // takes its ID. Live readouts keep running.
    void InitDUDControls() override;
    // The site's name and value, the site and the catalogue offered while
    // nothing collects, Identify also only with a port, the version line.
    void UpdateControls() override;
    // Only site 1 takes a sensor.
    void AcceptDrop(int site, const std::wstring& idName) override;
    void OnHelp() override;

    // The catalogue's sensors, as analog sensors; the window shows no title.
    void SetSensorCatalog(const std::wstring& title, const std::vector<SSensorRecord>& sensors);

protected:
    bool OnInitDialog() override;
};
