// The filters of camera capture: the camera and sound-input sources, the
// tee that splits preview from capture, the preview renderer, the pixel
// format converter (and MJPEG decoder), the compressors, the AVI
// multiplexer and the file writer.
#pragma once

#include "PlatformFilterGraph.h"

#include <memory>
#include <string>
#include <vector>

class PlatformCamera;
class PlatformSound;

class PlatformCaptureFilters
{
public:
    // The sound inputs' format.
    static constexpr int kSoundRate = 44100;
    static constexpr int kSoundChannels = 1;

    static std::shared_ptr<IBaseFilter> MakeCameraFilter(const std::shared_ptr<PlatformCamera>& camera);
    static std::shared_ptr<IBaseFilter> MakeSoundFilter(const std::shared_ptr<PlatformSound>& input);
    static std::shared_ptr<IBaseFilter> MakeSmartTee();
    static std::shared_ptr<IBaseFilter> MakeBufferRenderer();
    static std::shared_ptr<IBaseFilter> MakeAviMux();
    static std::shared_ptr<IBaseFilter> MakeFileWriter();
    // A converter from the type to the type (null when it cannot), and the
    // name it is added under.
    static std::shared_ptr<IBaseFilter> MakeConverter(const AM_MEDIA_TYPE& from, const AM_MEDIA_TYPE& to,
                                                      std::wstring* name);

    // The compressors: their names, and the one of a name (null for none).
    static std::vector<std::wstring> CompressorNames();
    static std::shared_ptr<IBaseFilter> MakeCompressor(const std::wstring& name);
};
