// What the capture window has chosen for the next capture graph: camera and
// frame size, sound and its input, compressor and frame rate. Lists the
// devices of a category by their "FriendlyName" and binds one by that name.
// While an engine is open on the settings, audio-device and compressor
// changes go to it at once, and the camera cannot change.
#pragma once

#include "PlatformFilterGraph.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VideoCapture;

class VideoCaptureSettings
{
public:
    // (width, height) pairs in the camera's order, each once.
    using SizeList = std::vector<std::pair<std::int16_t, std::int16_t>>;

    explicit VideoCaptureSettings(bool soundAllowed);

    bool GetVideoDevices(std::vector<std::wstring>* names);
    bool GetAudioDevices(std::vector<std::wstring>* names);
    bool GetVideoCompressors(std::vector<std::wstring>* names);
    bool GetVideoSizes(const std::wstring& camera, SizeList* sizes);

    // Frame size: width in the low 16 bits, height in the high 16 bits.
    bool SetVideoDevice(const std::wstring& name, std::uint32_t frameSize);
    bool GetVideoDevice(std::wstring* name, std::uint32_t* frameSize) const;
    bool SetAudioDevice(const std::wstring& name);
    bool GetAudioDevice(std::wstring* name) const;
    bool SetVideoCompressor(const std::wstring& name);
    bool GetVideoCompressor(std::wstring* name) const;
    bool SetFrameRate(int framesPerSecond);
    bool GetFrameRate(int* framesPerSecond) const;

    static HRESULT CreateCategoryEnumerator(const CLSID& category, std::shared_ptr<IEnumMoniker>* devices);
    static HRESULT FindDeviceByName(const std::shared_ptr<IEnumMoniker>& devices, const std::wstring& name,
                                    std::shared_ptr<IBaseFilter>* filter);
    static HRESULT GetDeviceNames(const std::shared_ptr<IEnumMoniker>& devices,
                                  std::vector<std::wstring>* names);

    // The engine open on these settings, or null.
    VideoCapture* GetEngine() const { return m_engine; }

    // Cleared by the capture window when no sound input is chosen.
    bool m_soundAllowed;

private:
    friend class VideoCapture;

    bool GetCategoryNames(const CLSID& category, std::vector<std::wstring>* names);

    std::wstring m_cameraName;
    std::uint32_t m_frameSize = 0;
    std::wstring m_audioDevice;
    std::wstring m_compressorName;
    int m_frameRate = 30;
    VideoCapture* m_engine = nullptr;
};
