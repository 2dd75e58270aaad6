#include "GVideoCaptureDlg.h"

#include "GTextUtils.h"
#include "SVideoCaptureOptions.h"

void GVideoCaptureDlg::SetDefaultCaptureOptions(SVideoCaptureOptions& options)
{
    options.m_baseName = GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_MOVIE_BASE_NAME");
    options.m_duration = 10.0;
    options.m_durationUnits = 1;
    options.m_timeLapse = false;
    options.m_captureInterval = 5.0;
    options.m_captureIntervalUnits = 1;
    options.m_cameraLatency = 0.0;
    options.m_dataSourceLatency = 0.0;
    options.m_startsCollection = false;
    options.m_resWidth = 320;
    options.m_resHeight = 240;
    options.m_sound.clear();
    options.m_takePhotoAnalysisType = -1;
    options.m_gelPhotoCloseAfterCapture = true;
    options.m_gelPhotoAutoArrange = true;
}
