// The replay and movie-synchronisation windows on the page of MediaFixture,
// bound to dialogs as the main view makes them. The dialogs get layouts of
// the test's own holding the windows' controls, and are in place before the
// brain is made, so that the windows bind them as they are constructed. The
// tests act as the user does: they change a control through the bridge, then
// call the handler the dialog would call, and read the controls back.
#pragma once

#include "MediaFixture.h"

#include "CWinChildView.h"
#include "CWinDialogTemplate.h"
#include "CWinReplayWindowDlg.h"
#include "CWinVideoSyncWindowDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GTextUtils.h"

#include <QComboBox>

#include <map>
#include <string>
#include <vector>

// Made before, and gone after, the brain of the fixture.
struct FloatingDialogs
{
    using Kind = CWinDialogTemplate::Kind;

    FloatingDialogs()
    {
        mReplay = new CWinReplayWindowDlg();
        LayOut(mReplay, CWinDialogTemplate::Make(3011, L"Replay", 220, 110,
                                                 {
                                                     {2465, Kind::ComboBox, L"", 40, 5, 100, 60},
                                                     {2467, Kind::PushButton, L"Hide D&ata", 145, 5, 60, 14},
                                                     {2471, Kind::Edit, L"", 40, 25, 50, 12},
                                                     {2469, Kind::CheckBox, L"&Repeat", 100, 25, 60, 10},
                                                     {2470, Kind::ScrollBar, L"", 7, 45, 200, 10},
                                                     {2468, Kind::PushButton, L"&Pause/Resume", 7, 70, 60, 14},
                                                     {2466, Kind::PushButton, L"", 75, 70, 60, 14},
                                                     {2153, Kind::PushButton, L"&Help", 7, 90, 50, 14},
                                                     {2, Kind::PushButton, L"Close", 150, 90, 50, 14},
                                                 }));
        mSync = new CWinVideoSyncWindowDlg();
        LayOut(mSync, CWinDialogTemplate::Make(3071, L"Movie Synchronization", 260, 150,
                                               {
                                                   {2831, Kind::ComboBox, L"", 50, 5, 120, 60},
                                                   {2825, Kind::CheckBox, L"", 7, 22, 240, 10},
                                                   {2826, Kind::Edit, L"", 50, 40, 50, 12},
                                                   {2827, Kind::Static, L"", 105, 42, 60, 8},
                                                   {2829, Kind::Edit, L"", 50, 60, 50, 12},
                                                   {2830, Kind::Static, L"", 105, 62, 60, 8},
                                                   {2828, Kind::Static, L"", 7, 80, 240, 8},
                                                   {2832, Kind::CheckBox, L"", 7, 95, 240, 10},
                                                   {2153, Kind::PushButton, L"&Help", 7, 125, 50, 14},
                                                   {1, Kind::DefaultPushButton, L"OK", 140, 125, 50, 14},
                                                   {2, Kind::PushButton, L"Cancel", 200, 125, 50, 14},
                                               }));
        CWinChildView::sReplayWindow = mReplay;
        CWinChildView::sVideoSyncWindow = mSync;
    }
    ~FloatingDialogs()
    {
        CWinChildView::sReplayWindow = nullptr;
        CWinChildView::sVideoSyncWindow = nullptr;
        delete mReplay;
        delete mSync;
    }

    static void LayOut(QWidget* window, const CWinDialogTemplate& layout)
    {
        std::map<int, QPointer<QWidget>> controls;
        layout.Build(window, &controls);
    }

    CWinReplayWindowDlg* mReplay = nullptr;
    CWinVideoSyncWindowDlg* mSync = nullptr;
};

class FloatingWindowFixture : protected FloatingDialogs, public MediaFixture
{
protected:
    // A data set whose time column (seconds) holds the times, with a
    // second column of as many values.
    GDataSet* Run(const std::wstring& name, const std::vector<double>& times)
    {
        GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(name);
        GColumn* time = run->CreateColumn(GTextUtils::GetStringByKey(L"ZUZI_TIME"));
        time->SetUnits(L"s");
        GColumn* position = run->CreateColumn(L"Position");
        for (double t : times)
        {
            time->AppendValue(t);
            position->AppendValue(2 * t);
        }
        return run;
    }

    static std::wstring Text(QWidget* dialog, int id)
    {
        std::wstring text;
        EXPECT_TRUE(GDialogs::OSGetControlText(dialog, id, &text)) << id;
        return text;
    }
    static bool Enabled(QWidget* dialog, int id)
    {
        EXPECT_NE(nullptr, CWinDialogTemplate::FindControl(dialog, id)) << id;
        bool enabled = false;
        GDialogs::OSIsControlEnabled(dialog, id, &enabled);
        return enabled;
    }
    static bool Checked(QWidget* dialog, int id)
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(dialog, id, &checked);
        return checked;
    }
    static std::vector<std::wstring> Entries(QWidget* dialog, int id)
    {
        std::vector<std::wstring> entries;
        if (auto* combo = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(dialog, id)))
            for (int i = 0; i < combo->count(); ++i)
                entries.push_back(combo->itemText(i).toStdWString());
        return entries;
    }
    static int Selected(QWidget* dialog, int id)
    {
        int index = -2;
        GDialogs::OSGetCurSel(dialog, id, &index, true);
        return index;
    }
};
