#include "VideoCapture.h"

#include "VideoCaptureSettings.h"

VideoCapture::~VideoCapture()
{
    UnbindSettings();
}

HRESULT VideoCapture::ChangeAudioDevice()
{
    // Nothing is open on the settings yet, so there is nothing to switch.
    return m_settings ? E_FAIL : S_OK;
}

HRESULT VideoCapture::ChangeVideoCompressor()
{
    return m_settings ? E_FAIL : S_OK;
}

void VideoCapture::BindSettings(VideoCaptureSettings* settings)
{
    UnbindSettings();
    m_settings = settings;
    if (m_settings)
        m_settings->m_engine = this;
}

void VideoCapture::UnbindSettings()
{
    if (m_settings && m_settings->m_engine == this)
        m_settings->m_engine = nullptr;
    m_settings = nullptr;
}
