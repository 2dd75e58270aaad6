#include "PlatformTonePlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace
{
PlatformTonePlayer* sInstalled = nullptr;

void Silence(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

void PlatformTonePlayer::MakeSamples(int frequency, int milliseconds, short* samples, int count)
{
    (void)milliseconds;
    const int fade = std::min(count / 4, kSampleRate / 200);
    for (int i = 0; i < count; ++i)
    {
        double gain = 0.5;
        if (fade > 0 && i < fade)
            gain *= static_cast<double>(i) / fade;
        else if (fade > 0 && count - 1 - i < fade)
            gain *= static_cast<double>(count - 1 - i) / fade;
        const double phase = 2 * std::numbers::pi * frequency * i / kSampleRate;
        samples[i] = static_cast<short>(std::lround(32767 * gain * std::sin(phase)));
    }
}

void PlatformTonePlayer::PlayTone(int frequency, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // Without an application object there is no event loop to feed the output.
    if (frequency <= 0 || !QCoreApplication::instance())
    {
        Silence(milliseconds);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format))
    {
        Silence(milliseconds);
        return;
    }
    const int count = static_cast<int>(static_cast<long long>(kSampleRate) * milliseconds / 1000);
    QByteArray data(count * static_cast<int>(sizeof(short)), '\0');
    MakeSamples(frequency, milliseconds, reinterpret_cast<short*>(data.data()), count);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    QEventLoop loop;
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop,
                     [&loop](QAudio::State state)
                     {
                         if (state == QAudio::IdleState || state == QAudio::StoppedState)
                             loop.quit();
                     });
    // A stalled output must not hold the program: a second past the tone at most.
    QTimer::singleShot(milliseconds + 1000, &loop, &QEventLoop::quit);
    sink.start(&buffer);
    if (sink.error() == QAudio::NoError)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
    // The caller counts on the tone's whole length, also when the output
    // refused or ended early.
    Silence(milliseconds - static_cast<int>(clock.elapsed()));
}

PlatformTonePlayer& PlatformTonePlayer::Get()
{
    static PlatformTonePlayer* real = new PlatformTonePlayer;
    return sInstalled ? *sInstalled : *real;
}

PlatformTonePlayer* PlatformTonePlayer::Install(PlatformTonePlayer* player)
{
    PlatformTonePlayer* previous = sInstalled;
    sInstalled = player;
    return previous;
}
