// The replay and movie-synchronisation windows on the page of MediaFixture,
// bound to their dialogs as the main view makes them. The dialogs are in
// place before the brain is made, so that the windows bind them as they are
// constructed. The tests act as the user does: they change a control through
// the bridge, then call the handler the dialog would call, and read the
// controls back; or they use the dialog's own controls.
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
    FloatingDialogs()
    {
        mReplay = new CWinReplayWindowDlg();
        mSync = new CWinVideoSyncWindowDlg();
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
