// Every user choice of camera capture: one record lives in the preferences,
// and the capture windows work on copies of it.
#pragma once

#include <string>

class VideoCaptureSettings;
class VideoCapture;

struct SVideoCaptureOptions
{
    // Prefix of captured movie file names.
    std::wstring m_baseName;
    // Length of a normal capture, in m_durationUnits.
    double m_duration = 10.0;
    bool m_timeLapse = false;
    // Time between two time-lapse frames, in m_captureIntervalUnits.
    double m_captureInterval = 5.0;
    // Time unit codes: 0 ms, 1 s, 2 min, 3 h.
    int m_captureIntervalUnits = 1;
    int m_durationUnits = 1;
    // Seconds.
    double m_cameraLatency = 0.0;
    double m_dataSourceLatency = 0.0;
    // Starting the capture starts a collection, whose length is the capture's.
    bool m_startsCollection = false;
    int m_resWidth = 320;
    int m_resHeight = 240;
    // Name of the sound source; empty: no sound.
    std::wstring m_sound;
    // Picture of "Take Photo": -1 picture only, 0 standard analysis, 1 gel analysis.
    int m_takePhotoAnalysisType = -1;
    bool m_gelPhotoCloseAfterCapture = false;
    bool m_gelPhotoAutoArrange = false;
    // The open capture window's device settings and engine; not owned, not stored.
    VideoCaptureSettings* m_deviceSettings = nullptr;
    VideoCapture* m_captureEngine = nullptr;
};
