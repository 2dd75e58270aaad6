// The capture device settings over fake cameras and sound inputs: the
// construction defaults, the device lists, binding by name, and the changes
// an open engine refuses.
#include "VideoCaptureSettings.h"
#include "FakeCaptureDevices.h"
#include "GTextUtils.h"
#include "VideoCapture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
// REFERENCE_TIME counts units of 100 ns, so one frame at 30 per second lasts 10,000,000 / 30 =
// 333333 units, rounded down.
constexpr REFERENCE_TIME kPeriod30 = 333333;

// Three formats but two sizes: 640 x 480 comes under two subtypes. A size list that did not merge
// them would have three entries.
std::shared_ptr<FakeCamera> TwoSubtypeCamera(const wchar_t* name = L"Lab Camera")
{
    return std::make_shared<FakeCamera>(name, std::vector<CameraFormat>{
                                                  {MEDIASUBTYPE_YUY2, 640, 480, kPeriod30},
                                                  {MEDIASUBTYPE_RGB24, 640, 480, kPeriod30},
                                                  {MEDIASUBTYPE_YUY2, 320, 240, kPeriod30},
                                              });
}

// An engine open on the settings that answers changes as told.
class EngineDouble : public VideoCapture
{
public:
    // Binds on construction, so the settings reach this object through GetEngine at once, with no
    // graph, camera or preview behind it.
    EngineDouble(VideoCaptureSettings* settings, HRESULT answer) : mAnswer(answer) { BindSettings(settings); }
    // Counts the call and gives the fixed answer, so a test can tell whether the settings asked
    // the engine apart from what they did with its reply.
    HRESULT ChangeAudioDevice() override
    {
        ++audioChanges;
        return mAnswer;
    }
    HRESULT ChangeVideoCompressor() override
    {
        ++compressorChanges;
        return mAnswer;
    }
    void Close() { UnbindSettings(); }

    int audioChanges = 0;
    int compressorChanges = 0;

private:
    HRESULT mAnswer;
};
} // namespace

TEST(VideoCaptureSettingsTest, WithoutDevicesNothingIsChosenAndTheListsFail)
{
    // Must come before the settings, which pick their default devices from the fake lists while
    // they are being constructed.
    ScopedCaptureDevices devices({});
    VideoCaptureSettings settings(true);
    // Neither start value is an expected result, so the checks below also prove that the call
    // overwrites both outputs when there is no camera.
    std::wstring name = L"x";
    std::uint32_t size = 7;
    ASSERT_TRUE(settings.GetVideoDevice(&name, &size));
    EXPECT_EQ(L"", name);
    EXPECT_EQ(0u, size);
    ASSERT_TRUE(settings.GetAudioDevice(&name));
    EXPECT_EQ(L"", name);
    // The default compressor does not depend on the cameras: it is chosen even though both device
    // lists are empty.
    ASSERT_TRUE(settings.GetVideoCompressor(&name));
    EXPECT_EQ(L"MJPEG Compressor", name);
    int rate = 0;
    ASSERT_TRUE(settings.GetFrameRate(&rate));
    EXPECT_EQ(30, rate);

    std::vector<std::wstring> names;
    EXPECT_FALSE(settings.GetVideoDevices(&names));
    EXPECT_FALSE(settings.GetAudioDevices(&names));
    EXPECT_TRUE(names.empty());
    VideoCaptureSettings::SizeList sizes;
    EXPECT_FALSE(settings.GetVideoSizes(L"Lab Camera", &sizes));
    std::shared_ptr<IEnumMoniker> list;
    EXPECT_EQ(VFW_E_NOT_FOUND,
              VideoCaptureSettings::CreateCategoryEnumerator(CLSID_VideoInputDeviceCategory, &list));
    EXPECT_FALSE(list);
}

TEST(VideoCaptureSettingsTest, FirstDevicesAndSizeAreChosenAndEachSizeIsListedOnce)
{
    ScopedCaptureDevices devices({TwoSubtypeCamera(), TwoSubtypeCamera(L"Other Camera")},
                                 {std::make_shared<FakeSoundInput>(L"Microphone", 0),
                                  std::make_shared<FakeSoundInput>(L"Line In", 0)});
    VideoCaptureSettings settings(true);
    std::wstring name;
    std::uint32_t size = 0;
    settings.GetVideoDevice(&name, &size);
    EXPECT_EQ(L"Lab Camera", name);
    // The size is packed with the width in the low 16 bits and the height above it: 480 * 65536 +
    // 640 = 31457920.
    EXPECT_EQ(640u | 480u << 16, size);
    settings.GetAudioDevice(&name);
    EXPECT_EQ(L"Microphone", name);

    VideoCaptureSettings::SizeList sizes;
    ASSERT_TRUE(settings.GetVideoSizes(L"Lab Camera", &sizes));
    // The sizes keep the order in which the camera first offers them; the RGB24 format adds
    // nothing to the 640 x 480 already listed.
    EXPECT_EQ((VideoCaptureSettings::SizeList{{640, 480}, {320, 240}}), sizes);
    // Names are matched with their case, so the same letters in lower case find no camera.
    EXPECT_FALSE(settings.GetVideoSizes(L"lab camera", &sizes));

    std::vector<std::wstring> names;
    ASSERT_TRUE(settings.GetVideoDevices(&names));
    EXPECT_EQ((std::vector<std::wstring>{L"Lab Camera", L"Other Camera"}), names);
    // Emptied between the calls so that the comparison holds whether a list call appends to the
    // vector or replaces its content.
    names.clear();
    ASSERT_TRUE(settings.GetAudioDevices(&names));
    EXPECT_EQ((std::vector<std::wstring>{L"Microphone", L"Line In"}), names);
    names.clear();
    ASSERT_TRUE(settings.GetVideoCompressors(&names));
    EXPECT_EQ((std::vector<std::wstring>{L"MJPEG Compressor", L"DV Video Encoder"}), names);

    // Without sound no audio input is chosen.
    VideoCaptureSettings silent(false);
    // The name still holds "Microphone" from above, so the check fails if the call leaves its
    // output alone.
    silent.GetAudioDevice(&name);
    EXPECT_EQ(L"", name);
}

TEST(VideoCaptureSettingsTest, OfTwoDevicesWithOneNameTheFirstIsBound)
{
    // The cameras share a name and differ in size, which lets the size list tell which of them was
    // opened.
    auto first = std::make_shared<FakeCamera>(
        L"Webcam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 160, 120, kPeriod30}});
    auto second = std::make_shared<FakeCamera>(
        L"Webcam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, kPeriod30}});
    ScopedCaptureDevices devices({first, second});
    VideoCaptureSettings settings(false);
    VideoCaptureSettings::SizeList sizes;
    ASSERT_TRUE(settings.GetVideoSizes(L"Webcam", &sizes));
    EXPECT_EQ((VideoCaptureSettings::SizeList{{160, 120}}), sizes);

    std::shared_ptr<IEnumMoniker> list;
    ASSERT_EQ(S_OK, VideoCaptureSettings::CreateCategoryEnumerator(CLSID_VideoInputDeviceCategory, &list));
    std::shared_ptr<IBaseFilter> filter;
    // The failing search runs first on the same enumerator, so the next one must find its device
    // although the list has already been walked to the end.
    EXPECT_EQ(E_FAIL, VideoCaptureSettings::FindDeviceByName(list, L"Nobody", &filter));
    EXPECT_FALSE(filter);
    ASSERT_EQ(S_OK, VideoCaptureSettings::FindDeviceByName(list, L"Webcam", &filter));
    ASSERT_TRUE(filter);
}

TEST(VideoCaptureSettingsTest, AnOpenEngineFixesTheCameraAndTakesTheChanges)
{
    ScopedCaptureDevices devices({TwoSubtypeCamera()}, {std::make_shared<FakeSoundInput>(L"Microphone", 0)});
    VideoCaptureSettings settings(true);
    std::wstring name;
    std::uint32_t size = 0;
    {
        // Lives in an inner block so that its destructor runs while the settings still exist; the
        // checks after the block depend on that.
        EngineDouble engine(&settings, S_OK);
        EXPECT_EQ(&engine, settings.GetEngine());
        // While an engine is bound the call is refused as a whole: neither the name nor the size
        // may change.
        EXPECT_FALSE(settings.SetVideoDevice(L"Other", 320u | 240u << 16));
        settings.GetVideoDevice(&name, &size);
        EXPECT_EQ(L"Lab Camera", name);
        EXPECT_EQ(640u | 480u << 16, size);

        // "Line In" is not among the fake inputs. The change succeeds because the engine answers
        // S_OK; the settings do not look the name up themselves.
        EXPECT_TRUE(settings.SetAudioDevice(L"Line In"));
        EXPECT_TRUE(settings.SetVideoCompressor(L"DV Video Encoder"));
        EXPECT_EQ(1, engine.audioChanges);
        EXPECT_EQ(1, engine.compressorChanges);
        settings.GetVideoCompressor(&name);
        EXPECT_EQ(L"DV Video Encoder", name);
    }
    // The engine let go of the settings when it went.
    EXPECT_EQ(nullptr, settings.GetEngine());
    // With no engine bound the camera can be changed again, and here too a name that no device has
    // is accepted.
    EXPECT_TRUE(settings.SetVideoDevice(L"Other", 320u | 240u << 16));
    settings.GetVideoDevice(&name, &size);
    EXPECT_EQ(L"Other", name);
    EXPECT_EQ(320u | 240u << 16, size);
}

TEST(VideoCaptureSettingsTest, RefusedChangesEmptyTheNameOrKeepIt)
{
    ScopedCaptureDevices devices({TwoSubtypeCamera()}, {std::make_shared<FakeSoundInput>(L"Microphone", 0)});
    VideoCaptureSettings settings(true);
    EngineDouble engine(&settings, E_FAIL);
    std::wstring name;

    // A failed change does not go back to the former compressor. The name ends up empty, which
    // differs from both the old and the new one.
    EXPECT_FALSE(settings.SetVideoCompressor(L"DV Video Encoder"));
    settings.GetVideoCompressor(&name);
    EXPECT_EQ(L"", name);
    EXPECT_FALSE(settings.SetAudioDevice(L"Line In"));
    settings.GetAudioDevice(&name);
    EXPECT_EQ(L"", name);

    // Without sound allowed the engine is never asked and the name stays.
    VideoCaptureSettings silent(true);
    // Cleared after construction on purpose: passing false to the constructor would have left no
    // input chosen, and there would be no name to keep.
    silent.m_soundAllowed = false;
    EXPECT_FALSE(silent.SetAudioDevice(L"Line In"));
    silent.GetAudioDevice(&name);
    EXPECT_EQ(L"Microphone", name);
}

TEST(VideoCaptureSettingsTest, RealDevicesAreListedWhenThereAreAny)
{
    // No fake devices are installed here, so the lists come from the machine the test runs on.
    VideoCaptureSettings settings(true);
    std::vector<std::wstring> cameras, inputs;
    // The results are ignored because a list call fails when there is no device, which is an
    // ordinary state for a test machine.
    settings.GetVideoDevices(&cameras);
    settings.GetAudioDevices(&inputs);
    for (const auto& camera : cameras)
    {
        VideoCaptureSettings::SizeList sizes;
        settings.GetVideoSizes(camera, &sizes);
        std::cout << "camera: " << GTextUtils::ConvertWideToNarrow(camera) << " (" << sizes.size()
                  << " sizes)\n";
    }
    for (const auto& input : inputs)
        std::cout << "sound input: " << GTextUtils::ConvertWideToNarrow(input) << "\n";
    SUCCEED();
}
