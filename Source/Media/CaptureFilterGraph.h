// The capture graph behind the capture window: the camera's capture stream
// split by the smart tee into a preview that the buffer renderer writes into
// the live viewer's image, and a capture branch into the AVI multiplexer.
// The engine inserts a compressor, a file writer and a sound input into the
// capture branch while the graph is stopped.
#pragma once

#include "BaseFilterGraph.h"

#include <cstdint>

class CaptureFilterGraph : public BaseFilterGraph
{
public:
    CaptureFilterGraph() = default;
    ~CaptureFilterGraph() override;

    using BaseFilterGraph::Initialize;
    HRESULT DeInitialize() override;
    virtual HRESULT Initialize(const std::shared_ptr<IBaseFilter>& camera, std::int16_t width,
                               std::int16_t height);

    // The frame period in 100 ns units.
    HRESULT SetFrameRate(REFERENCE_TIME period);
    REFERENCE_TIME GetFrameRate() const { return m_framePeriod; }

    HRESULT SetOutputFile(const std::wstring& path);
    HRESULT RemoveFileWriter();
    HRESULT SetVideoCompressor(const std::shared_ptr<IBaseFilter>& compressor);

    HRESULT SetAudioCaptureFilter(const std::shared_ptr<IBaseFilter>& audio);
    HRESULT EnableAudio();
    HRESULT DisableAudio();
    HRESULT ConnectAudio();

    std::shared_ptr<IBaseFilter> GetSourceFilter() const { return m_sourceFilter; }
    std::shared_ptr<IBaseFilter> GetAudioCaptureFilter() const { return m_audioCaptureFilter; }

    // Reached directly by the engine.
    std::shared_ptr<IAMStreamConfig> GetStreamConfig() const { return m_streamConfig; }
    std::shared_ptr<IAMVideoProcAmp> GetVideoProcAmp() const { return m_videoProcAmp; }
    std::shared_ptr<IRDSPreviewPinControl> GetPreviewPinControl() const { return m_previewPinControl; }
    std::shared_ptr<IRDSCapturePinControl> GetCapturePinControl() const { return m_capturePinControl; }
    std::shared_ptr<IBufferRendererControl> GetBufferRendererControl() const
    {
        return m_bufferRendererControl;
    }

protected:
    HRESULT CreateCustomGraph(const std::shared_ptr<IBaseFilter>& camera, std::int16_t width,
                              std::int16_t height);
    // The first capability of the requested size (of subtype RGB24 only,
    // when asked); null with S_OK when there is none.
    HRESULT FindMediaType(bool rgb24Only, std::int16_t width, std::int16_t height,
                          std::unique_ptr<AM_MEDIA_TYPE>* type);

private:
    std::shared_ptr<IAMStreamConfig> m_streamConfig;
    std::shared_ptr<IAMVideoProcAmp> m_videoProcAmp;
    std::shared_ptr<IRDSPreviewPinControl> m_previewPinControl;
    std::shared_ptr<IRDSCapturePinControl> m_capturePinControl;
    std::shared_ptr<IBufferRendererControl> m_bufferRendererControl;
    std::shared_ptr<IBaseFilter> m_sourceFilter;
    std::shared_ptr<IBaseFilter> m_audioCaptureFilter;
    REFERENCE_TIME m_framePeriod = 666666;
};
