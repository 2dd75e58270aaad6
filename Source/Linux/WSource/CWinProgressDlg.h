// The progress window of GProgressMonitor: a small modeless dialog without
// parent, with the heading (two lines), the detail line, the time-remaining
// line and a bar from 0 to 100.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;

class CWinProgressDlg : public QDialog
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

    CWinProgressDlg();
    ~CWinProgressDlg() override;

    void SetMaximum(int maximum) { mMaximum = maximum; }
    int GetMaximum() const { return mMaximum; }
    // Shows the texts and puts the bar at value x 100 / maximum percent.
    void SetProgress(const std::wstring& heading, const std::wstring& detail, std::uint32_t value,
                     const std::wstring& timeRemaining);

    QString GetHeadingText() const;
    QString GetDetailText() const;
    int GetBarPosition() const;

private:
    QLabel* mHeading;
    QLabel* mDetail;
    QLabel* mTimeRemaining;
    QProgressBar* mBar;
    int mMaximum = 100;
};
