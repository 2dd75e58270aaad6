/*
 * Builds the labels and the bar in code and refreshes them on each SetProgress call, which turns a
 * raw value into a percentage of mMaximum. SetMaximum has to come first if the total is not 100;
 * the getters read back what the widgets hold.
 */
#include "CWinProgressDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

CWinProgressDlg::CWinProgressDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mHeading(new QLabel(this)), mDetail(new QLabel(this)), mTimeRemaining(new QLabel(this)),
      mBar(new QProgressBar(this))
{
    setModal(false);
    setObjectName(QString::number(kTemplateID));
    mHeading->setObjectName(QString::number(kHeadingID));
    mDetail->setObjectName(QString::number(kDetailID));
    mTimeRemaining->setObjectName(QString::number(kTimeRemainingID));
    mBar->setObjectName(QString::number(kProgressBarID));

    int line = QFontMetrics(mHeading->font()).lineSpacing();
    mHeading->setWordWrap(true);
    // Fixed heights keep the window from changing size as texts of different lengths come in.
    mHeading->setFixedHeight(2 * line);
    mDetail->setFixedHeight(line);
    mTimeRemaining->setFixedHeight(line);
    mBar->setRange(0, 100);
    mBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mHeading);
    layout->addWidget(mDetail);
    layout->addWidget(mTimeRemaining);
    layout->addWidget(mBar);
    setFixedWidth(40 * QFontMetrics(font()).averageCharWidth() + 40);
    adjustSize();
}

CWinProgressDlg::~CWinProgressDlg() = default;

void CWinProgressDlg::SetProgress(const std::wstring& heading, const std::wstring& detail,
                                  std::uint32_t value, const std::wstring& timeRemaining)
{
    mHeading->setText(QString::fromStdWString(heading));
    mDetail->setText(QString::fromStdWString(detail));
    mTimeRemaining->setText(QString::fromStdWString(timeRemaining));
    // The product is formed in 64 bits, since a 32-bit value times 100 could overflow. With a
    // maximum of 250, value 100 gives 40 and value 300 gives 120, which the clamp cuts to 100; a
    // maximum of 0 or less gives 0.
    long long percent = mMaximum > 0 ? static_cast<long long>(value) * 100 / mMaximum : 0;
    mBar->setValue(static_cast<int>(std::clamp<long long>(percent, 0, 100)));
    // repaint draws at once, so the progress shows even while the caller keeps the event loop
    // waiting.
    repaint();
}

QString CWinProgressDlg::GetHeadingText() const
{
    return mHeading->text();
}

QString CWinProgressDlg::GetDetailText() const
{
    return mDetail->text();
}

int CWinProgressDlg::GetBarPosition() const
{
    return mBar->value();
}
