#include "GReplayWindow.h"

#include "GDataSet.h"

// The window's controls, its data set menu and its handling of starting,
// stopping, pausing and speed changes come with the window itself.
GReplayWindow::GReplayWindow(GStdObject* parent) : GUtilityWindow(9, parent) {}

GReplayWindow::~GReplayWindow() = default;

bool GReplayWindow::OSInitialize()
{
    return true;
}

double GReplayWindow::GetRateFromSpeed(double speed)
{
    return speed >= kTopSpeed ? 1.0 : speed / 1000.0;
}

SReplayRequest GReplayWindow::MakeReplayRequest(int dataSetID, double speed, bool loop)
{
    SReplayRequest request;
    request.dataSetID = dataSetID;
    request.loop = loop;
    request.rate = GetRateFromSpeed(speed);
    request.startTime = 0;
    return request;
}

// The window has no menu yet.
void GReplayWindow::RebuildDataSetMenu() {}

// Starting and stopping come with the window's controls.
void GReplayWindow::OnStartStop() {}

bool GReplayWindow::IsDataSetReplayable(const GDataSet* dataSet) const
{
    return dataSet && dataSet->GetShowInDataBrowser() && !dataSet->GetHistogram() && !dataSet->GetFFT();
}
