/*
 * Shows a fatal error's headline and details, built in code rather than from a template. The
 * constructor creates an empty label and the buttons, and OnInitDialog later fills the label from
 * the dialog's own copy of the options.
 */
#include "CWinAppErrorDlg.h"

#include "GDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CWinAppErrorDlg::CWinAppErrorDlg(const SGAppErrorDlgOptions& options, QWidget* parent)
    : CWinSmartDialog(kTemplateID, parent, false), mOptions(options)
{
    setWindowTitle(QStringLiteral("Error"));
    auto* layout = new QVBoxLayout(this);
    mText = new QLabel(this);
    mText->setObjectName(QString::number(kTextID));
    mText->setWordWrap(true);
    // Plain text keeps angle brackets in an error message from being read as markup.
    mText->setTextFormat(Qt::PlainText);
    mText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mText);

    auto* buttons = new QDialogButtonBox(this);
    // The action role closes nothing by itself, so the dialog stays open after the report is
    // opened.
    mReportButton =
        buttons->addButton(QStringLiteral("Send Error Report to Halvorn"), QDialogButtonBox::ActionRole);
    mReportButton->setObjectName(QString::number(kReportButtonID));
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { done(kIDOK); });
    connect(mReportButton, &QPushButton::clicked, this, [this] { OnSendReport(); });
}

bool CWinAppErrorDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The line break is added even when the details are empty.
    mText->setText(QString::fromStdWString(mOptions.message + L"\n" + mOptions.info));
    return true;
}

void CWinAppErrorDlg::OnSendReport()
{
    GDialogs::OSOpenURL(mOptions.report);
}
