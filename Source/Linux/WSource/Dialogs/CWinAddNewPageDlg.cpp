#include "CWinAddNewPageDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>

#include <utility>

CWinAddNewPageDlg::CWinAddNewPageDlg(SAddNewPageDlgOptions* options, int templateID)
    : CWinSmartDialog(templateID, nullptr, false), mOptions(options)
{
    using Logic = GAddNewPageDlg;
    // The fuller layout's graph-paper colours are served as well where present.
    for (int id : {Logic::kBackgroundComboID, Logic::kLineColorComboID})
        if (GetDlgItem(id))
            WUtils::SubclassDialogItem(this, id, new CColorComboBox(this));
    for (int id : {Logic::kBackgroundButtonID, Logic::kLineColorButtonID})
        if (GetDlgItem(id))
            WUtils::SubclassDialogItem(this, id, new CColorButton(this));
    auto* symbols = new CWinImageButton(this);
    WUtils::SubclassDialogItem(this, Logic::kInsertSymbolID, symbols);
    auto* title = new CWinSmartRichEdit;
    title->Create(this, Logic::kTitleID);
    WUtils::SubclassDialogItem(this, Logic::kTitleID, title);
    symbols->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
    symbols->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
    symbols->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
    // The title keeps the focus while the menu opens.
    symbols->setFocusPolicy(Qt::NoFocus);
    connect(symbols, &QAbstractButton::clicked, this,
            [this, symbols]
            {
                const QPoint corner = symbols->mapToGlobal(QPoint(0, 0));
                mLogic.OnInsertSymbolButton(corner.x(), corner.y());
            });
    // The bridge's own writes send nothing, so a change is the user's.
    connect(title, &QTextEdit::textChanged, this, [this] { mLogic.OnTitleChange(); });

    // The logic keeps its two radio groups apart itself.
    for (int id : {Logic::kBlankID, Logic::kNewDataSetID, Logic::kCopyID, Logic::kBeforeID, Logic::kAfterID})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            radio->setAutoExclusive(false);
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    const std::pair<int, void (Logic::*)()> clicks[] = {
        {Logic::kBlankID, &Logic::OnBlankPage},
        {Logic::kNewDataSetID, &Logic::OnNewDataSetAndGraph},
        {Logic::kCopyID, &Logic::OnCopyCurrentPage},
        {Logic::kBeforeID, &Logic::OnInsertBefore},
        {Logic::kAfterID, &Logic::OnInsertAfter},
        {Logic::kBackgroundButtonID, &Logic::OnBackgroundColorButton},
        {Logic::kLineColorButtonID, &Logic::OnLineColorButton},
        {Logic::kGraphPaperID, &Logic::UpdateGraphPaperControls},
        {Logic::kShowInfoID, &Logic::OnDisplayPageInfo},
    };
    for (const auto& click : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(click.first)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = click.second] { (mLogic.*handler)(); });
    const std::pair<int, void (Logic::*)()> selections[] = {
        {Logic::kBackgroundComboID, &Logic::OnBackgroundColorCombo},
        {Logic::kLineColorComboID, &Logic::OnLineColorCombo},
    };
    for (const auto& selection : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(selection.first)))
            connect(combo, &QComboBox::activated, this,
                    [this, handler = selection.second] { (mLogic.*handler)(); });
}

bool CWinAddNewPageDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinAddNewPageDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinAddNewPageDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinAddNewPageDlg::OnCommand(int commandID)
{
    mLogic.OnSymbolCommand(commandID);
}
