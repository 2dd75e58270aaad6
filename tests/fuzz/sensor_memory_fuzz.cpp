// The 128-byte memory of a smart sensor (any bytes a sensor, a damaged one
// or another program's write, may hold): its checksum rules, the host and
// device copies, and the calibration of each page read without a crash.
// A strict checksum also passes the lenient test; the device copy of the
// host copy passes the strict one (unless all its bytes are equal, an
// erased memory) and gives the host copy back; a page's units text of
// printable characters is written into a units field and read back the same.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "TestBrains.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr int kSize = ZIVASensor::kDDSImageSize;
constexpr int kUnitsInPage = 12;
constexpr int kUnitsSize = 7;

bool Printable(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7f; });
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // A calibration's range is worked out with the user's preferences (the
    // speed of sound of a motion detector).
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<unsigned char, kSize> image{};
    std::memcpy(image.data(), data, std::min<std::size_t>(size, kSize));
    const std::string where = "image \"" + Fuzz::Show(std::string(image.begin(), image.end())) + "\"";

    const bool strict = ZIVASensor::VerifyDDSChecksum(image.data(), true);
    const bool lenient = ZIVASensor::VerifyDDSChecksum(image.data(), false);
    FUZZ_CHECK(!strict || lenient, where + ": strict but not lenient");

    std::array<unsigned char, kSize> host{};
    ZIVASensor::ConvertDDSToHost(host.data(), image.data());
    FUZZ_CHECK(host[ZIVASensor::kDDSHighestPage] <= 2, where + ": highest page " +
                                                          std::to_string(host[ZIVASensor::kDDSHighestPage]));
    std::array<unsigned char, kSize> device{};
    const unsigned char checksum = ZIVASensor::ConvertDDSToDevice(device.data(), host.data(), false);
    FUZZ_CHECK(checksum == device[ZIVASensor::kDDSChecksum], where + ": checksum returned is not the one set");
    const bool erased = std::all_of(device.begin(), device.end(), [&](unsigned char b) { return b == device[0]; });
    FUZZ_CHECK(erased || ZIVASensor::VerifyDDSChecksum(device.data(), true), where + ": device copy refused");
    std::array<unsigned char, kSize> again{};
    ZIVASensor::ConvertDDSToHost(again.data(), device.data());
    FUZZ_CHECK(std::equal(again.begin(), again.end() - 1, host.begin()), where + ": host copy not given back");

    SSensorRecord sensor;
    for (int page = 0; page <= host[ZIVASensor::kDDSHighestPage]; ++page)
    {
        const unsigned char* pageBytes = host.data() + ZIVASensor::kDDSFirstPage + ZIVASensor::kDDSPageSize * page;
        SCalibrationRecord calibration;
        ZIVASensor::MakeCalibrationFromDDSPage(&calibration, sensor, host.data(), pageBytes, page);
        FUZZ_CHECK(calibration.ddsIndex == page && calibration.storageKind == 1,
                   where + ": page " + std::to_string(page) + " made another page's calibration");
        const std::wstring units = ZIVASensor::CopyUnitsFromDDSField(pageBytes + kUnitsInPage, kUnitsSize);
        FUZZ_CHECK(units == calibration.units, where + ": units of page " + std::to_string(page));
        if (!Printable(units))
            continue;
        unsigned char field[kUnitsSize];
        ZIVASensor::CopyUnitsToDDSField(units, field, kUnitsSize);
        const std::wstring back = ZIVASensor::CopyUnitsFromDDSField(field, kUnitsSize);
        FUZZ_CHECK(back == units, where + ": units \"" + Fuzz::Show(units) + "\" read back as \"" +
                                      Fuzz::Show(back) + "\"");
    }
    return 0;
}
