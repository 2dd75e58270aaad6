// What FFmpeg and ALSA have to say goes to the program's trace and log, not
// to the terminal the program was started from.
#include "MovieFixtures.h"
#include "PlatformMovie.h"
#include "PlatformSound.h"
#include "TestFolder.h"

#include "GUtils.h"

#include <alsa/asoundlib.h>
extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace
{
TEST(MediaLibraryMessages, FFmpegsAndALSAsComplaintsGoToTheTraceNotToStandardError)
{
    TestFolder folder;
    // An MP4 cut short keeps its index at the end: FFmpeg complains.
    MovieSpec spec;
    spec.container = "mp4";
    ASSERT_TRUE(MovieFixtures::WriteMovie(folder.Narrow("cut.mp4"), spec));
    const std::string bytes = TestFolder::ReadBytes(folder.Path() / "cut.mp4");
    // Half the bytes leave the file without its "moov" index, so opening it must fail and give
    // FFmpeg something to report.
    TestFolder::WriteBytes(folder.Path() / "cut.mp4", bytes.substr(0, bytes.size() / 2));

    std::wostringstream trace;
    GUtils::SetDebugDumpStream(&trace);
    // Capturing starts before either library is called. It redirects the process's standard error
    // itself, so output written by C code is caught too.
    testing::internal::CaptureStderr();
    std::unique_ptr<PlatformMovie> movie;
    const int opened = PlatformMovie::Open(folder.Wide("cut.mp4"), &movie);
    // ALSA complains of a device that does not exist.
    PlatformSound::RouteLibraryMessages();
    snd_pcm_t* pcm = nullptr;
    const int device = snd_pcm_open(&pcm, "no-such-device-of-the-tests", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    const std::string terminal = testing::internal::GetCapturedStderr();
    // The stream is a local of the test, so the program must let go of it before it is destroyed.
    GUtils::SetDebugDumpStream(nullptr);

    // Both calls must fail. If either succeeded, there would be no complaint, and a quiet terminal
    // would prove nothing.
    EXPECT_LT(opened, 0);
    EXPECT_LT(device, 0);
    const std::wstring traced = trace.str();
    EXPECT_NE(std::wstring::npos, traced.find(L"FFmpeg: ")) << terminal;
    EXPECT_NE(std::wstring::npos, traced.find(L"ALSA ")) << terminal;
    EXPECT_NE(std::wstring::npos, traced.find(L"no-such-device-of-the-tests"));
    // "moov" is the word FFmpeg's own complaint uses for the absent index, so finding it here
    // would mean the message had still reached the terminal.
    EXPECT_EQ(std::string::npos, terminal.find("moov")) << terminal;
    EXPECT_EQ(std::string::npos, terminal.find("ALSA")) << terminal;
    EXPECT_EQ(std::string::npos, terminal.find("no-such-device")) << terminal;
}

TEST(MediaLibraryMessages, AMessageLongerThanALineArrivesWhole)
{
    // No movie is opened in this test, so FFmpeg's routing is asked for directly, before av_log is
    // called.
    PlatformMovie::RouteLibraryMessages();
    PlatformSound::RouteLibraryMessages();
    // The "-end" after the 3000 letters is what a fixed-size buffer would cut off: the name has
    // 3019 characters, and all of them must be found.
    const std::string name = "no-such-device-" + std::string(3000, 'n') + "-end";
    const std::string path = "/films/" + std::string(3000, 'p') + "-end.mov";
    std::wostringstream trace;
    GUtils::SetDebugDumpStream(&trace);
    snd_pcm_t* pcm = nullptr;
    const int device = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    av_log(nullptr, AV_LOG_ERROR, "%s: cannot be read\n", path.c_str());
    GUtils::SetDebugDumpStream(nullptr);

    EXPECT_LT(device, 0);
    const std::wstring traced = trace.str();
    EXPECT_NE(std::wstring::npos, traced.find(std::wstring(name.begin(), name.end()))) << traced.size();
    // Prefix, path and closing words are sought as one string, so a message split into pieces with
    // something between them fails as well. A failure prints only the length of the trace.
    EXPECT_NE(std::wstring::npos, traced.find(L"FFmpeg: " + std::wstring(path.begin(), path.end()) +
                                              L": cannot be read"))
        << traced.size();
}
} // namespace
