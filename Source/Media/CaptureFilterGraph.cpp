/*
 * Builds the recording graph of one camera. The camera's capture pin feeds a tee, whose first
 * output goes to the buffer renderer for the preview and whose second goes to the AVI mux.
 * SetOutputFile connects a file writer behind the mux, SetVideoCompressor puts a compressor
 * between tee and mux, and the audio methods feed the mux's second input. These later calls find
 * the filters again by the fixed names below, so a filter has to be added and looked up under the
 * same name. Initialize comes first; DeInitialize stops the streaming before it drops the
 * references.
 */
#include "CaptureFilterGraph.h"

namespace
{
const wchar_t kVideoCaptureFilter[] = L"Video Capture Filter";
const wchar_t kSmartTeeFilter[] = L"ZUD Smart Tee Filter";
const wchar_t kVideoRendererFilter[] = L"Video Renderer Filter";
const wchar_t kVideoCompressorFilter[] = L"Video Compressor Filter";
const wchar_t kAviMuxFilter[] = L"AVI Mux Filter";
const wchar_t kFileWriterFilter[] = L"File Writer Filter";
const wchar_t kAudioCaptureFilter[] = L"Audio Capture Filter";
} // namespace

CaptureFilterGraph::~CaptureFilterGraph()
{
    // This clears m_initialized, so the base destructor does not deinitialise a second time.
    if (m_initialized)
        CaptureFilterGraph::DeInitialize();
    // DeInitialize keeps the audio filter, so that EnableAudio can add it to a graph built anew;
    // its last reference here goes with the object.
    m_audioCaptureFilter.reset();
}

HRESULT CaptureFilterGraph::Initialize(const std::shared_ptr<IBaseFilter>& camera, std::int16_t width,
                                       std::int16_t height)
{
    DebugPrintf("*****CaptureFilterGraph::Initialize()\n");
    HRESULT hr = BaseFilterGraph::Initialize();
    if (FAILED(hr))
        return hr;
    // When this fails, the base stays initialised, and a further Initialize answers E_FAIL until
    // DeInitialize has been called.
    return CreateCustomGraph(camera, width, height);
}

HRESULT CaptureFilterGraph::DeInitialize()
{
    DebugPrintf("*****CaptureFilterGraph::DeInitialize()\n");
    // Streaming threads end before the graph lets go of the filters.
    if (m_initialized && m_mediaControl)
        m_mediaControl->Stop();
    m_streamConfig.reset();
    m_videoProcAmp.reset();
    m_previewPinControl.reset();
    m_capturePinControl.reset();
    m_bufferRendererControl.reset();
    m_sourceFilter.reset();
    // Answers E_FAIL when the graph was not initialised, though the references above are dropped
    // all the same.
    return BaseFilterGraph::DeInitialize();
}

HRESULT CaptureFilterGraph::CreateCustomGraph(const std::shared_ptr<IBaseFilter>& camera, std::int16_t width,
                                              std::int16_t height)
{
    DebugPrintf("*****CaptureFilterGraph::CreateCustomGraph()\n");
    if (!camera)
        return E_POINTER;
    // 1.
    m_sourceFilter = camera;
    // The camera joins the graph before its pin is connected, because the builder connects pins of
    // filters in its own graph.
    HRESULT hr = AddFilter(camera, kVideoCaptureFilter);
    if (FAILED(hr))
        return hr;
    // 2.
    std::shared_ptr<IPin> capturePin;
    hr = FindPin(camera, PINDIR_OUTPUT, PIN_CATEGORY_CAPTURE, &capturePin);
    if (FAILED(hr))
        return hr;
    // The format interface belongs to the capture pin, not to the camera filter. It is kept, as
    // SetFrameRate needs it later.
    m_streamConfig = QueryInterface<IAMStreamConfig>(capturePin);
    if (!m_streamConfig)
        return E_NOINTERFACE;
    // 3.
    std::unique_ptr<AM_MEDIA_TYPE> type;
    // RGB24 in the wanted size is preferred. When none is listed, the first call gives S_OK with a
    // null type and the second call accepts any subtype of that size. A failure code skips the
    // second call.
    hr = FindMediaType(true, width, height, &type);
    if (SUCCEEDED(hr) && !type)
        hr = FindMediaType(false, width, height, &type);
    if (FAILED(hr) || !type)
    {
        DebugPrintf("Error setting media type from IAMStreamConfig on source filter's output pin\n");
        return E_FAIL;
    }
    // 4. A camera that refuses the period keeps its own.
    type->video.AvgTimePerFrame = m_framePeriod;
    // The format is set before the pin is connected in step 10, so that the connection is made
    // with it.
    m_streamConfig->SetFormat(*type);
    type.reset();
    // 5.
    std::shared_ptr<IBaseFilter> renderer, tee, mux;
    // LoadFilter also adds each filter to the graph, which the connections below depend on.
    hr = LoadFilter(CLSID_BufferRenderer, kVideoRendererFilter, &renderer);
    if (FAILED(hr))
        return hr;
    hr = LoadFilter(CLSID_ZUDSmartTee, kSmartTeeFilter, &tee);
    if (FAILED(hr))
        return hr;
    hr = LoadFilter(CLSID_AviDest, kAviMuxFilter, &mux);
    if (FAILED(hr))
        return hr;
    // 6.
    m_videoProcAmp = QueryInterface<IAMVideoProcAmp>(camera);
    // Picture controls are optional: a camera without them still records. The renderer's control
    // after it is required, and its absence ends the build.
    if (!m_videoProcAmp)
        DebugPrintf("Failed to find the IAMVideoProcAmp interface on the source filter\n");
    // 7.
    m_bufferRendererControl = QueryInterface<IBufferRendererControl>(renderer);
    if (!m_bufferRendererControl)
        return E_NOINTERFACE;
    // 8.
    if (auto interleaving = QueryInterface<IConfigInterleaving>(mux))
        interleaving->put_Mode(INTERLEAVE_NONE);
    else
        DebugPrintf("*****Failed in query of IConfigInterleaving interface on AVI Mux filter\n");
    // 9.
    if (auto aviMux = QueryInterface<IConfigAviMux>(mux))
    {
        // Stream 0 is the video on the mux's first input. It sets the timing until EnableAudio
        // makes stream 1 the master.
        aviMux->SetMasterStream(0);
        aviMux->SetOutputCompatibilityIndex(true);
    }
    else
        DebugPrintf("*****Failed in query of IConfigAviMux interface on AVI Mux filter\n");
    // 10.
    std::shared_ptr<IPin> teeInput;
    hr = FindPin(tee, PINDIR_INPUT, 1, &teeInput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the input pin off the ZUD Smart Tee filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the input pin off ZUD Smart Tee filter\n");
    // The output pin comes first, the input pin second, as in the other connections here.
    hr = m_graphBuilder->Connect(capturePin, teeInput);
    if (FAILED(hr))
        return hr;
    DebugPrintf("*****Successful call to connect Video Source filter to ZUD Smart Tee filter\n");
    // 11.
    std::shared_ptr<IPin> previewPin;
    // Pins are counted from 1 within their direction: the tee's output 1 is the preview and output
    // 2, used in step 12, the capture branch.
    hr = FindPin(tee, PINDIR_OUTPUT, 1, &previewPin);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the preview pin off the ZUD Smart Tee filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the preview pin off ZUD Smart Tee filter\n");
    m_previewPinControl = QueryInterface<IRDSPreviewPinControl>(previewPin);
    // A missing pin control, here or on the capture pin below, is only traced, so both members may
    // be null after a successful build.
    if (!m_previewPinControl)
        DebugPrintf(
            "*****Failed in query of IRDSPreviewPinControl interface on Preview pin of ZUDSmartTee\n");
    std::shared_ptr<IPin> rendererInput;
    hr = FindPin(renderer, PINDIR_INPUT, 1, &rendererInput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the input pin off the Buffer Renderer filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the input pin off Buffer Renderer filter\n");
    hr = m_graphBuilder->Connect(previewPin, rendererInput);
    if (FAILED(hr))
        return hr;
    DebugPrintf("*****Successful call to connect Smart Tee filter to Buffer Renderer filter\n");
    // 12.
    std::shared_ptr<IPin> teeCapture;
    hr = FindPin(tee, PINDIR_OUTPUT, 2, &teeCapture);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the capture pin off the ZUD Smart Tee filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the capture pin off ZUD Smart Tee filter\n");
    m_capturePinControl = QueryInterface<IRDSCapturePinControl>(teeCapture);
    if (!m_capturePinControl)
        DebugPrintf(
            "*****Failed in query of IRDSCapturePinControl interface on Capture pin of ZUDSmartTee\n");
    std::shared_ptr<IPin> muxInput;
    hr = FindPin(mux, PINDIR_INPUT, 1, &muxInput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the input pin off the AVI Mux filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the  input pin off AVI Mux filter\n");
    // The result of this last connection is that of the whole build. A step that fails returns
    // without undoing the earlier ones; DeInitialize lets go of them.
    return m_graphBuilder->Connect(teeCapture, muxInput);
}

// Looks for the first listed video format of exactly this width and height. The outcome is in
// *type: S_OK with a null type means that nothing matched, which lets the caller try again with
// looser terms. The sign of the height counts, so a format stored with a height of -480 does not
// match a request for 480.
HRESULT CaptureFilterGraph::FindMediaType(bool rgb24Only, std::int16_t width, std::int16_t height,
                                          std::unique_ptr<AM_MEDIA_TYPE>* type)
{
    type->reset();
    int count = 0;
    int size = 0;
    if (!m_streamConfig || FAILED(m_streamConfig->GetNumberOfCapabilities(&count, &size)))
        return S_OK;
    // Capability records of a size other than the video one are refused with a failure, which also
    // ends the caller's second try.
    if (size != kVideoCapsRecordSize)
        return E_FAIL;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<AM_MEDIA_TYPE> candidate;
        // An entry that can't be read ends the search as "nothing matched"; the entries after it
        // are not looked at.
        if (FAILED(m_streamConfig->GetStreamCaps(i, &candidate)) || !candidate)
            return S_OK;
        // The requests are sign-extended and compared with the full fields.
        if (candidate->majortype == MEDIATYPE_Video && candidate->formattype == FORMAT_VideoInfo &&
            candidate->cbFormat >= kVideoInfoFormatSize &&
            candidate->video.bmiHeader.biWidth == std::int32_t(width) &&
            candidate->video.bmiHeader.biHeight == std::int32_t(height) &&
            (!rgb24Only || candidate->subtype == MEDIASUBTYPE_RGB24))
        {
            *type = std::move(candidate);
            return S_OK;
        }
    }
    return S_OK;
}

HRESULT CaptureFilterGraph::SetFrameRate(REFERENCE_TIME period)
{
    // Kept even before Initialize, so that step 4 of the build uses it. The unit is 100
    // nanoseconds: 333333 is about 30 frames per second.
    m_framePeriod = period;
    if (!m_initialized)
        return S_OK;
    if (!m_streamConfig)
        return E_FAIL;
    std::unique_ptr<AM_MEDIA_TYPE> type;
    // Starting from the current format leaves size and subtype as they are; only the period
    // changes.
    HRESULT hr = m_streamConfig->GetFormat(&type);
    if (FAILED(hr))
        return hr;
    if (!type)
    {
        DebugPrintf("Error setting framerate from IAMStreamConfig on source filter's output pin\n");
        return E_FAIL;
    }
    type->video.AvgTimePerFrame = period;
    // A refusal is reported here, while the build ignores it.
    return m_streamConfig->SetFormat(*type);
}

HRESULT CaptureFilterGraph::SetOutputFile(const std::wstring& path)
{
    // The mux's output takes one connection, so a writer from an earlier call has to be taken out
    // with RemoveFileWriter first.
    std::shared_ptr<IBaseFilter> writer;
    HRESULT hr = LoadFilter(CLSID_FileWriter, kFileWriterFilter, &writer);
    if (FAILED(hr))
        return hr;
    auto sink = QueryInterface<IFileSinkFilter2>(writer);
    if (!sink)
    {
        DebugPrintf("*****Failed in query of IFileSinkFilter2 interface on Filewriter filter\n");
        return E_NOINTERFACE;
    }
    hr = sink->SetFileName(path, nullptr);
    if (FAILED(hr))
        return hr;
    // An existing file is overwritten, so nothing of a longer, older recording is left at its end.
    hr = sink->SetMode(AM_FILE_OVERWRITE);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IBaseFilter> mux;
    // The mux comes from the build in CreateCustomGraph, so this works only after that step has
    // been reached.
    hr = FindFilter(kAviMuxFilter, &mux);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IPin> muxOutput;
    hr = FindPin(mux, PINDIR_OUTPUT, 1, &muxOutput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the output pin off the AVI Mux filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the output pin off the AVI Mux filter\n");
    std::shared_ptr<IPin> writerInput;
    hr = FindPin(writer, PINDIR_INPUT, 1, &writerInput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the input pin off the Filewriter filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the  input pin off Filewriter filter\n");
    hr = m_graphBuilder->Connect(muxOutput, writerInput);
    if (SUCCEEDED(hr))
        DebugPrintf("*****Successful call to connect AVI Mux filter to the Filewriter filter\n");
    return hr;
}

HRESULT CaptureFilterGraph::RemoveFileWriter()
{
    std::shared_ptr<IBaseFilter> writer;
    HRESULT hr = FindFilter(kFileWriterFilter, &writer);
    if (FAILED(hr))
        return hr;
    // Taking the writer out of the graph also breaks its connection, which frees the mux's output
    // for the next file.
    return RemoveFilter(writer);
}

HRESULT CaptureFilterGraph::SetVideoCompressor(const std::shared_ptr<IBaseFilter>& compressor)
{
    std::shared_ptr<IBaseFilter> tee, mux;
    // These lookups also check that the graph is ready, which the direct uses of m_graphBuilder
    // further down rely on.
    HRESULT hr = FindFilter(kSmartTeeFilter, &tee);
    if (FAILED(hr))
        return hr;
    hr = FindFilter(kAviMuxFilter, &mux);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IPin> teeCapture, muxInput;
    hr = FindPin(tee, PINDIR_OUTPUT, 2, &teeCapture);
    if (FAILED(hr))
        return hr;
    hr = FindPin(mux, PINDIR_INPUT, 1, &muxInput);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IBaseFilter> previous;
    if (SUCCEEDED(m_graphBuilder->FindFilterByName(kVideoCompressorFilter, &previous)))
    {
        // Removing the old compressor breaks its connections on both sides, which frees the tee's
        // and the mux's pins.
        hr = RemoveFilter(previous);
        if (FAILED(hr))
            return hr;
    }
    else
    {
        // Without a compressor the tee is linked straight to the mux. Disconnect works on one pin
        // at a time, so both ends are released.
        m_graphBuilder->Disconnect(teeCapture);
        m_graphBuilder->Disconnect(muxInput);
    }
    if (!compressor)
        return E_POINTER;
    hr = AddFilter(compressor, kVideoCompressorFilter);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IPin> compressorInput, compressorOutput;
    // Each step runs only when the ones before it succeeded, so hr holds the first failure.
    hr = FindPin(compressor, PINDIR_INPUT, 1, &compressorInput);
    if (SUCCEEDED(hr))
        hr = FindPin(compressor, PINDIR_OUTPUT, 1, &compressorOutput);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder->Connect(teeCapture, compressorInput);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder->Connect(compressorOutput, muxInput);
    if (FAILED(hr))
    {
        // Without the compressor the capture branch records uncompressed.
        RemoveFilter(compressor);
        m_graphBuilder->Connect(teeCapture, muxInput);
        // The failure is still reported, even when the direct link could be restored.
        return hr;
    }
    DebugPrintf("*****Successful call to connect Video Compressor filter to AVI Mux filter\n");
    return hr;
}

HRESULT CaptureFilterGraph::ConnectAudio()
{
    // Both callers add the audio filter to the graph before they come here.
    if (!m_audioCaptureFilter)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> mux;
    HRESULT hr = FindFilter(kAviMuxFilter, &mux);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IPin> audioOutput;
    hr = FindPin(m_audioCaptureFilter, PINDIR_OUTPUT, 1, &audioOutput);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the output pin off the Audio Capture filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the  output pin off Audio Capture filter\n");
    std::shared_ptr<IPin> muxAudio;
    // Input 1 carries the video. The AVI mux offers a further input once the one before it is
    // connected, so the video branch has to be linked first.
    hr = FindPin(mux, PINDIR_INPUT, 2, &muxAudio);
    if (FAILED(hr))
    {
        DebugPrintf("*****Failure in getting the audio input pin off the AVI Mux filter\n");
        return hr;
    }
    DebugPrintf("*****Successfully got the audio input pin off AVI Mux filter\n");
    hr = m_graphBuilder->Connect(audioOutput, muxAudio);
    if (SUCCEEDED(hr))
        DebugPrintf("*****Successful call to connect Audio Capture filter to AVI Mux filter\n");
    return hr;
}

HRESULT CaptureFilterGraph::SetAudioCaptureFilter(const std::shared_ptr<IBaseFilter>& audio)
{
    if (!m_initialized)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> previous;
    if (SUCCEEDED(m_graphBuilder->FindFilterByName(kAudioCaptureFilter, &previous)))
        RemoveFilter(previous);
    // A null filter still takes the old one out and clears the member; the answer is E_FAIL, and
    // EnableAudio and DisableAudio then answer the same.
    m_audioCaptureFilter = audio;
    if (!m_audioCaptureFilter)
        return E_FAIL;
    const HRESULT hr = AddFilter(m_audioCaptureFilter, kAudioCaptureFilter);
    if (FAILED(hr))
        return hr;
    return ConnectAudio();
}

HRESULT CaptureFilterGraph::EnableAudio()
{
    if (!m_audioCaptureFilter || !m_initialized)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> present;
    // The filter is absent after DisableAudio or in a graph built anew; it is then added and
    // connected again. When it is present, its connection is left alone.
    if (FAILED(m_graphBuilder->FindFilterByName(kAudioCaptureFilter, &present)))
    {
        HRESULT hr = AddFilter(m_audioCaptureFilter, kAudioCaptureFilter);
        if (FAILED(hr))
            return hr;
        hr = ConnectAudio();
        if (FAILED(hr))
            return hr;
    }
    std::shared_ptr<IBaseFilter> mux;
    // With sound, stream 1 becomes the master that sets the timing. A mux without this interface
    // does not change the result.
    if (SUCCEEDED(FindFilter(kAviMuxFilter, &mux)))
        if (auto aviMux = QueryInterface<IConfigAviMux>(mux))
            aviMux->SetMasterStream(1);
    return S_OK;
}

HRESULT CaptureFilterGraph::DisableAudio()
{
    if (!m_audioCaptureFilter || !m_initialized)
        return E_FAIL;
    std::shared_ptr<IBaseFilter> mux;
    HRESULT hr = FindFilter(kAviMuxFilter, &mux);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IBaseFilter> present;
    if (SUCCEEDED(m_graphBuilder->FindFilterByName(kAudioCaptureFilter, &present)))
    {
        // The filter leaves the graph, but m_audioCaptureFilter still holds it for the next
        // EnableAudio.
        RemoveFilter(present);
        std::shared_ptr<IPin> muxAudio;
        if (SUCCEEDED(FindPin(mux, PINDIR_INPUT, 2, &muxAudio)))
            m_graphBuilder->Disconnect(muxAudio);
    }
    // The video sets the timing again, also when the audio filter was already out of the graph.
    if (auto aviMux = QueryInterface<IConfigAviMux>(mux))
        aviMux->SetMasterStream(0);
    return S_OK;
}
