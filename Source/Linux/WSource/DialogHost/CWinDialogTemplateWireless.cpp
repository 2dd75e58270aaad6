// The wireless sensor's dialogs: remote set-up, the list of logged runs,
// the lost link, and its interface window; and the wait for a device to be
// disconnected.
#include "CWinDialogTemplate.h"

#include <string>

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Shared by fixed texts and frames, so it cannot single out one control. A text that must be found
// by its id needs a number of its own.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// Has no control with id 1 or 2, the ids the other dialogs here give OK and Cancel, so its buttons
// offer just the three choices. They are 100 wide in a width of 132, hence the left edge of 16,
// and follow each other every 17 units.
CWinDialogTemplate LostSignal()
{
    return CWinDialogTemplate::Make(2923, L"", 132, 103,
                                    {
                                        {kNone, Kind::Static,
                                         L"Communication with this device has been lost.  If you wish to "
                                         L"attempt a reconnection, make sure "
                                         L"the device is powered and is in range.",
                                         7, 7, 118, 40},
                                        {1640, Kind::PushButton, L"Remove TMRS", 16, 50, 100, 14},
                                        {1639, Kind::PushButton, L"Take TMRS Offline", 16, 67, 100, 14},
                                        {1641, Kind::PushButton, L"Attempt Reconnection", 16, 84, 100, 14},
                                    });
}

CWinDialogTemplate RemoteSetup()
{
    // The fixed labels at x 175 share kNone, while the texts beside them at 213 have their own
    // ids, which do not follow the rows: 1637, 1638, then 1636. Cancel is listed before OK
    // although it stands to the right of it, so list order and screen order differ here.
    return CWinDialogTemplate::Make(
        2924, L"Kestrune Remote Setup", 346, 185,
        {
            {1635, Kind::Static, L"Instruct 1 (runTime)", 10, 9, 157, 134},
            {kNone, Kind::GroupBox, L"Collection Settings:", 169, 6, 171, 137},
            {kNone, Kind::Static, L"Settings:", 175, 19, 35, 8},
            {1637, Kind::Static, L"Settings (run time)", 213, 19, 123, 33},
            {kNone, Kind::Static, L"Trigger:", 175, 60, 35, 8},
            {1638, Kind::Static, L"Trigger (run time)", 213, 60, 123, 32},
            {kNone, Kind::Static, L"Sensors:", 175, 96, 35, 8},
            {1636, Kind::Static, L"Sensors (run time)", 213, 96, 123, 43},
            {1633, Kind::CheckBox, L"&Disable Stop Button During Remote Collection", 8, 151, 160, 10},
            {1632, Kind::Static, L"battery (run-time)", 169, 151, 163, 8},
            {2153, Kind::PushButton, L"&Help", 6, 166, 50, 14},
            {1634, Kind::PushButton, L"&Examine Memory...", 63, 166, 71, 14},
            {2, Kind::PushButton, L"Cancel", 290, 166, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 236, 166, 50, 14},
        });
}

// The sensor's name over a framed table of ten rows beside the scroll bar,
// the memory line under it, the two all-or-none buttons and Help, OK and
// Cancel at the bottom.
CWinDialogTemplate RetrieveRemoteData()
{
    // Make gets only the name and the frame; the table and the buttons are appended afterwards,
    // column by column.
    CWinDialogTemplate dialog = CWinDialogTemplate::Make(
        2925, L"Retrieve Remote Data From Kestrune", 262, 230,
        {
            {1631, Kind::Static, L"runtime (name)", 7, 5, 248, 10},
            {kNone, Kind::GroupBox, L"&Choose Data to Retrieve or Delete:", 7, 17, 248, 160},
        });
    // One table column: its heading and the ten cells below it.
    struct Column
    {
        // kNone, except over the two check box columns, whose headings have their own ids.
        int headingID;
        const wchar_t* heading;
        // The id of the cell in row 0; row r has firstID + r.
        int firstID;
        // Decides the cells' control type and also their width and placing.
        Kind kind;
        int left;
        int width;
    };
    // Each column reserves ten consecutive ids, and the blocks are packed tightly: Delete uses
    // 1575 to 1584 and 1585 is the Delete All button, so an eleventh row would clash. Across, each
    // column starts one unit after the previous one ends, as 28 + 30 = 58 and then 59.
    const Column columns[] = {
        {kNone, L"Run", 1620, Kind::Static, 11, 16},       {1619, L"Retrieve", 1608, Kind::CheckBox, 28, 30},
        {1586, L"Delete", 1575, Kind::CheckBox, 59, 24},   {kNone, L"#pts", 1598, Kind::Static, 84, 28},
        {kNone, L"Force", 1587, Kind::Static, 113, 22},    {kNone, L"Acc-X", 1535, Kind::Static, 136, 24},
        {kNone, L"Acc-Y", 1545, Kind::Static, 161, 24},    {kNone, L"Acc-Z", 1555, Kind::Static, 186, 24},
        {kNone, L"Altitude", 1565, Kind::Static, 211, 31},
    };
    for (const Column& column : columns)
    {
        dialog.controls.push_back(
            {column.headingID, Kind::Static, column.heading, column.left, 28, column.width, 9});
        for (int row = 0; row < 10; ++row)
        {
            // A box sits in the middle of its column.
            const bool box = column.kind == Kind::CheckBox;
            // Half the column's width less half the box's 10: Retrieve gives 28 + 15 - 5 = 38,
            // Delete 59 + 12 - 5 = 66. Text cells keep the column's left edge and full width.
            const int left = box ? column.left + column.width / 2 - 5 : column.left;
            // Rows are 13 units apart, so row 9 starts at 157 and ends at 167, within the frame
            // that ends at 177.
            dialog.controls.push_back(
                {column.firstID + row, column.kind, L"", left, 40 + 13 * row, box ? 10 : column.width, 10});
        }
    }
    // As tall as the ten rows, 10 * 13 = 130, so it must change with the row count or spacing.
    dialog.controls.push_back({1630, Kind::ScrollBar, L"", 244, 40, 9, 130});
    dialog.controls.push_back({1597, Kind::Static, L"runtime (Memory level)", 7, 181, 248, 20});
    dialog.controls.push_back({1618, Kind::PushButton, L"&Retrieve None", 7, 209, 62, 14});
    dialog.controls.push_back({1585, Kind::PushButton, L"&Delete All", 72, 209, 62, 14});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 140, 209, 36, 14});
    dialog.controls.push_back({1, Kind::DefaultPushButton, L"OK", 180, 209, 36, 14});
    dialog.controls.push_back({2, Kind::PushButton, L"Cancel", 219, 209, 36, 14});
    return dialog;
}

// Name, version and battery across the top; one framed row per channel with
// its box and its Configure button; Manage Memory, Identify and Help at the
// bottom.
CWinDialogTemplate Interface()
{
    CWinDialogTemplate dialog =
        CWinDialogTemplate::Make(3023, L"Kestrune", 183, 165,
                                 {
                                     {2586, Kind::Static, L"runtime (Name)", 7, 5, 169, 10},
                                     {2587, Kind::Static, L"runtime (OS Version)", 7, 17, 169, 9},
                                     {2578, Kind::Static, L"runtime (battery)", 7, 27, 169, 9},
                                 });
    // The ids are written out because they do not follow the row order: Altimeter pairs box 2577
    // with button 2582, Acceleration-X box 2574 with 2579. Each caption marks a different letter
    // with &, also apart from those of the bottom buttons; a new channel needs two more unused
    // letters.
    const struct
    {
        int boxID;
        const wchar_t* box;
        int buttonID;
        const wchar_t* button;
    } channels[] = {
        {2584, L"&Force", 2583, L"&Configure >"},          {2577, L"&Altimeter", 2582, L"Co&nfigure >"},
        {2574, L"Acceleration-&X", 2579, L"C&onfigure >"}, {2575, L"Acceleration-&Y", 2580, L"Config&ure >"},
        {2576, L"Acceleration-&Z", 2581, L"Confi&gure >"},
    };
    // The top edge of the current frame: 38, 59, 80, 101, 122. The fifth frame ends at 142, four
    // units above the bottom buttons at 146, so a sixth would run into them.
    int top = 38;
    for (const auto& channel : channels)
    {
        // The frame goes in before the box and button it surrounds, which are placed relative to
        // the same top.
        dialog.controls.push_back({kNone, Kind::GroupBox, L"", 7, top, 169, 20});
        dialog.controls.push_back({channel.boxID, Kind::CheckBox, channel.box, 14, top + 6, 90, 10});
        dialog.controls.push_back({channel.buttonID, Kind::PushButton, channel.button, 112, top + 4, 58, 13});
        top += 21;
    }
    dialog.controls.push_back({2585, Kind::PushButton, L"&Manage Memory... ", 7, 146, 68, 14});
    dialog.controls.push_back({2156, Kind::PushButton, L"I&dentify", 79, 146, 46, 14});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 129, 146, 47, 14});
    // Set on the finished template because Make is not passed a font; no other dialog in this file
    // sets one.
    dialog.fontName = L"MS Sans Serif";
    return dialog;
}

// Cancel, with id 2, is the only button, so there is no OK to press while waiting.
CWinDialogTemplate WaitForDisconnect()
{
    return CWinDialogTemplate::Make(3072, L"Please Disconnect", 183, 44,
                                    {
                                        {2833, Kind::Static, L"runtime", 7, 7, 169, 18},
                                        {2, Kind::PushButton, L"Cancel", 126, 26, 50, 14},
                                    });
}
} // namespace

// Adds the five dialogs at the end of the vector, in the order below, and leaves earlier entries
// in place. The pointer must be valid.
void CWinDialogTemplate::AddWirelessTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(LostSignal());
    templates->push_back(RemoteSetup());
    templates->push_back(RetrieveRemoteData());
    templates->push_back(Interface());
    templates->push_back(WaitForDisconnect());
}
