// The replay window, the movie-synchronisation window and the video-capture
// window: modeless floating windows.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
constexpr int kNone = CWinDialogTemplate::kStaticID;

// The data set and Hide Data across the top, the typed speed and Repeat
// under them, the speed bar with its three marks, and the buttons along the
// bottom.
CWinDialogTemplate Replay()
{
    return CWinDialogTemplate::Make(3011, L"Replay", 172, 71,
                                    {
                                        {kNone, Kind::Static, L"&Data Set:", 7, 7, 36, 8},
                                        {2465, Kind::ComboBox, L"", 45, 5, 72, 12},
                                        {2467, Kind::PushButton, L"Hide D&ata", 121, 4, 44, 14},
                                        {kNone, Kind::Static, L"&Speed:", 7, 23, 36, 8},
                                        {2471, Kind::Edit, L"", 45, 21, 40, 12},
                                        {kNone, Kind::Static, L"x Original", 88, 23, 34, 8},
                                        {2469, Kind::CheckBox, L"&Repeat", 123, 22, 42, 10},
                                        {2470, Kind::ScrollBar, L"", 7, 36, 158, 10},
                                        {kNone, Kind::Static, L"<-- Slower", 7, 47, 40, 8},
                                        {kNone, Kind::Static, L"Normal", 76, 47, 26, 8},
                                        {kNone, Kind::Static, L"Faster -->", 128, 47, 37, 8},
                                        {2153, Kind::PushButton, L"&Help", 7, 56, 34, 14},
                                        {2468, Kind::PushButton, L"&Pause/Resume", 44, 56, 54, 14},
                                        {2466, Kind::PushButton, L"&Go/Stop", 101, 56, 32, 14},
                                        {2, Kind::PushButton, L"Close", 136, 56, 29, 14},
                                    });
}

// The data set and its check box, then the graph time and the movie time,
// each under the line that says how to set it, the offset, the capture check
// box and the buttons; two thin frames part the groups.
CWinDialogTemplate VideoSync()
{
    return CWinDialogTemplate::Make(
        3071, L"Movie Synchronization", 241, 178,
        {
            {kNone, Kind::Static, L"&Data Set:", 7, 8, 40, 8},
            {2831, Kind::ComboBox, L"", 50, 6, 120, 12},
            {2825, Kind::CheckBox, L"&Synchronize Video Analysis Data Set with Selected Data Set", 7, 24, 227, 16},
            {kNone, Kind::FrameEdit, L"", 7, 44, 227, 1},
            {kNone, Kind::Static, L"Click on graph to set graph time (or enter time directly):", 7, 51, 227, 8},
            {kNone, Kind::Static, L"&Graph Time:", 15, 66, 45, 8},
            {2826, Kind::Edit, L"", 62, 64, 60, 12},
            {2827, Kind::Static, L"run time units", 126, 66, 100, 8},
            {kNone, Kind::Static, L"Select frame in movie to choose movie time (or enter time directly):", 7, 84,
             227, 8},
            {kNone, Kind::Static, L"&Movie Time:", 15, 99, 45, 8},
            {2829, Kind::Edit, L"", 62, 97, 60, 12},
            {2830, Kind::Static, L"run time units", 126, 99, 100, 8},
            {2828, Kind::Static, L"runtime (movie is ahead of graph...)", 7, 117, 227, 8},
            {kNone, Kind::FrameEdit, L"", 7, 130, 227, 1},
            {2832, Kind::CheckBox, L"&Use This Synchronization In Video Capture", 7, 136, 227, 16},
            {2153, Kind::PushButton, L"&Help", 7, 157, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 130, 157, 50, 14},
            {2, Kind::PushButton, L"Cancel", 184, 157, 50, 14},
        });
}

// The live picture at the top left (placed by the window itself), the
// buttons down the right, the gel-photo check boxes under them and the
// status text along the bottom. The window places every control again in
// pixels once it knows the picture's size.
CWinDialogTemplate VideoCapture()
{
    return CWinDialogTemplate::Make(
        3070, L"Video Capture", 352, 227,
        {
            {2793, Kind::DefaultPushButton, L"", 280, 7, 64, 14},
            {2799, Kind::PushButton, L"&Take Photo", 280, 25, 64, 14},
            {2796, Kind::PushButton, L"&Options...", 280, 48, 64, 14},
            {2795, Kind::PushButton, L"&Set Up Camera...", 280, 66, 64, 14},
            {2794, Kind::PushButton, L"&Help", 280, 84, 64, 14},
            {2800, Kind::GroupBox, L"Photo Actions", 276, 110, 72, 44},
            {2798, Kind::CheckBox, L"Close Window", 282, 122, 62, 10},
            {2797, Kind::CheckBox, L"Auto Arrange", 282, 138, 62, 10},
            {2658, Kind::GroupBox, L"", 3, 170, 346, 52},
            {2824, Kind::Static, L"", 12, 180, 330, 36},
        });
}
} // namespace

void CWinDialogTemplate::AddReplayTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(Replay());
    templates->push_back(VideoSync());
    templates->push_back(VideoCapture());
}
