// A spectrum from a USB4000 (3,840 pixels, 100 scans averaged, boxcar 20)
// through Spec_GetScan, over the simulated device of the tests, beside a
// plain loop that unpacks and sums the same raw bytes 100 times. The layer
// adds per scan a presence check, the request, the dark level and its
// correction, and once the averaging and one running-sum boxcar; it must
// stay within 3 times the plain loop.
//
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within.
#include "FakeUSBDirect.h"
#include "Spec_Middleware_Common.h"

#include "BenchBesideLimit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

const int kPixels = 3840;
const int kScans = 100;
const int kBoxcar = 20;

void BM_SpectrometerScan(benchmark::State& state)
{
    FakeUSBDirect usb;
    PlatformUSBDirect* before = PlatformUSBDirect::Install(&usb);
    FakeUSBDirect::Device& device = usb.Plug("/dev/bus/usb/001/002", kSpecUSB4000ProductID, "USB4C01234");
    device.logging = false;
    SpecHandle handles[kSpecMaxDevices] = {};
    int count = kSpecMaxDevices;
    Spec_OpenAllSpectrometers(kSpecOceanOpticsVendorID, 0, handles, &count);
    if (count != 1 || Spec_InitializeSpectrometer(handles[0]) != kSpecSuccess)
    {
        state.SkipWithError("the simulated USB4000 did not open");
        PlatformUSBDirect::Install(before);
        return;
    }
    const SpecHandle handle = handles[0];
    Spec_SetScansToAverage(handle, kScans);
    Spec_SetBoxcarWidth(handle, kBoxcar);

    // The bytes the device sends, 16-bit little-endian pixels.
    std::vector<unsigned char> raw(2 * kPixels + 1);
    for (int i = 0; i < kPixels; ++i)
    {
        raw[static_cast<std::size_t>(2 * i)] = static_cast<unsigned char>(device.pixels[static_cast<std::size_t>(i)] & 0xFF);
        raw[static_cast<std::size_t>(2 * i + 1)] = static_cast<unsigned char>(device.pixels[static_cast<std::size_t>(i)] >> 8);
    }
    std::vector<double> spectrum(kPixels), sums(kPixels);
    int result = kSpecSuccess;
    RunBesideLimit(
        state,
        [&]
        {
            result = Spec_GetScan(handle, spectrum.data());
            benchmark::DoNotOptimize(spectrum.data());
        },
        [&]
        {
            std::fill(sums.begin(), sums.end(), 0.0);
            for (int s = 0; s < kScans; ++s)
                for (int i = 0; i < kPixels; ++i)
                    sums[static_cast<std::size_t>(i)] += raw[static_cast<std::size_t>(2 * i)] | (raw[static_cast<std::size_t>(2 * i + 1)] << 8);
            benchmark::DoNotOptimize(sums.data());
        });
    if (result != kSpecSuccess)
        state.SkipWithError("a scan failed");
    Spec_CloseAllSpectrometers();
    PlatformUSBDirect::Install(before);
}
BENCHMARK(BM_SpectrometerScan)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
