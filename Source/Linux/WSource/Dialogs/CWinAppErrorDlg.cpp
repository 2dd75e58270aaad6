/*
 * Shows an error's text and makes the window taller when the text needs it. The constructor copies
 * the options and connects the buttons; at start-up the logic fills the controls, and only then
 * can the text be measured.
 */
#include "CWinAppErrorDlg.h"

#include <QAbstractButton>
#include <QLabel>

CWinAppErrorDlg::CWinAppErrorDlg(const SGAppErrorDlgOptions& options, QWidget* parent)
    : CWinSmartDialog(GAppErrorDlg::kTemplateID, parent, false), mOptions(options)
{
    if (auto* text = qobject_cast<QLabel*>(GetDlgItem(GAppErrorDlg::kTextID)))
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* report = qobject_cast<QAbstractButton*>(GetDlgItem(GAppErrorDlg::kReportButtonID)))
        connect(report, &QAbstractButton::clicked, this, [this] { mLogic.OnSendReport(); });
}

bool CWinAppErrorDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, &mOptions);
    // Has to follow Initialize, as the height depends on the text written there.
    FitText();
    return true;
}

void CWinAppErrorDlg::FitText()
{
    auto* text = qobject_cast<QLabel*>(GetDlgItem(GAppErrorDlg::kTextID));
    if (!text)
        return;
    // The width stays fixed. A field 40 high whose text needs 100 gives 60 extra, by which the
    // buttons move down and the window grows; a shorter text changes nothing.
    const int needed = text->heightForWidth(text->width());
    const int extra = needed - text->height();
    if (extra <= 0)
        return;
    text->resize(text->width(), needed);
    for (int id : {static_cast<int>(kIDOK), static_cast<int>(GAppErrorDlg::kReportButtonID)})
        if (QWidget* button = GetDlgItem(id))
            button->move(button->x(), button->y() + extra);
    resize(width(), height() + extra);
}

void CWinAppErrorDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}
