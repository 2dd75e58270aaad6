// The capture engine: opens a capture graph on the device settings, runs
// the preview and the recordings. So far what the device settings call:
// the binding to the settings and the two changes applied to an open engine.
#pragma once

#include "PlatformFilterGraph.h"

class VideoCaptureSettings;

class VideoCapture
{
public:
    VideoCapture() = default;
    virtual ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // Switches the running preview to the audio input, or the compressor,
    // the settings now name; S_OK or the failure.
    virtual HRESULT ChangeAudioDevice();
    virtual HRESULT ChangeVideoCompressor();

protected:
    // The settings are bound to this engine while it is open on them.
    void BindSettings(VideoCaptureSettings* settings);
    void UnbindSettings();

    VideoCaptureSettings* m_settings = nullptr;
};
