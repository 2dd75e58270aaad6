// The progress window of GProgressMonitor: a small modeless dialog without
// parent or caption, with two lines of text, the time line and a bar from 0
// to 100. Built on the dialog base, it pauses live readouts and holds the
// heartbeat for as long as it exists.
#pragma once

#include "CWinSmartDialog.h"

#include <cstdint>
#include <string>

class CWinProgressDlg : public CWinSmartDialog
{
public:
    enum
    {
        kTemplateID = 3002,
        kHeadingID = 2665,
        kDetailID = 2664,
        kTimeRemainingID = 2687,
        kProgressBarID = 2440
    };

    explicit CWinProgressDlg(QWidget* parent = nullptr);
    ~CWinProgressDlg() override;

    // The value that fills the bar; 100 until the monitor sets its own.
    void SetMaximum(int maximum) { mMaximum = maximum; }
    int GetMaximum() const { return mMaximum; }
    // Shows the two texts and puts the bar at value x 100 / maximum percent
    // (truncated); the time line shows the monitor's text for the seconds,
    // which is empty.
    void Update(const std::wstring& heading, const std::wstring& detail, std::uint32_t value,
                int secondsRemaining);

    QString GetHeadingText() const;
    QString GetDetailText() const;
    QString GetTimeRemainingText() const;
    int GetBarPosition() const;

    // The template has no Help button.
    void OnHelp() override {}

protected:
    bool OnInitDialog() override;

private:
    int mMaximum = 100;
};
