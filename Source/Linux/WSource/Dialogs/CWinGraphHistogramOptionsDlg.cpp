#include "CWinGraphHistogramOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CTickStyleComboBox.h"
#include "CWinGraphHistogramOptionsMultiDlg.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "CWinThreeStateBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

namespace
{
using Panel = GGraphHistogramOptsPanel;

// Each colour list with its button and, for the grid, its tick style list;
// the grid's colours are the short list of greys.
struct ColorPair
{
    int styleID;
    int buttonID;
    int comboID;
    bool shortList;
    void (Panel::*onCombo)();
    void (Panel::*onButton)();
};
constexpr ColorPair kColorPairs[] = {
    {0, Panel::kTitleColorButtonID, Panel::kTitleColorComboID, false, &Panel::OnTitleColorCombo,
     &Panel::OnTitleColorButton},
    {Panel::kMajorStyleID, Panel::kMajorColorButtonID, Panel::kMajorColorComboID, true,
     &Panel::OnMajorColorCombo, &Panel::OnMajorColorButton},
    {Panel::kMinorStyleID, Panel::kMinorColorButtonID, Panel::kMinorColorComboID, true,
     &Panel::OnMinorColorCombo, &Panel::OnMinorColorButton},
};
} // namespace

CWinGraphHistogramOptionsDlg::CWinGraphHistogramOptionsDlg() : CWinSmartPropertyPage(Panel::kTemplateID)
{
    // In the order: title button and list, then each grid style, button
    // and list. The style lists send nothing: the panel reads them when the
    // page is left.
    for (const ColorPair& pair : kColorPairs)
    {
        if (pair.styleID != 0)
            WUtils::SubclassDialogItem(this, pair.styleID, new CTickStyleComboBox(this));
        WUtils::SubclassDialogItem(this, pair.buttonID, new CColorButton(this));
        auto* combo = new CColorComboBox(this);
        WUtils::SubclassDialogItem(this, pair.comboID, combo);
        combo->mShortList = pair.shortList;
        connect(combo, &QComboBox::activated, this, [this, handler = pair.onCombo] { (mPanel.*handler)(); });
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(pair.buttonID)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = pair.onButton] { (mPanel.*handler)(); });
    }
    auto* symbols = new CWinImageButton(this);
    WUtils::SubclassDialogItem(this, Panel::kInsertSymbolID, symbols);
    symbols->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
    symbols->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
    symbols->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
    // The title keeps the focus while the menu opens.
    symbols->setFocusPolicy(Qt::NoFocus);
    connect(symbols, &QAbstractButton::clicked, this,
            [this]
            {
                const QPoint corner = GetDlgItem(Panel::kInsertSymbolID)->mapToGlobal(QPoint(0, 0));
                mPanel.OnInsertSymbolButton(corner.x(), corner.y());
            });
    auto* title = new CWinSmartRichEdit;
    title->Create(this, Panel::kTitleID);
    WUtils::SubclassDialogItem(this, Panel::kTitleID, title);
    // The bridge's own writes send nothing, so a change is the user's.
    connect(title, &QTextEdit::textChanged, this, [this] { mPanel.OnTitleEdited(); });
    for (int id : {Panel::kLegendID, Panel::kAddNewDataID})
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(id)), this,
                                        [this, id] { mPanel.OnSwitchClicked(id); });
}

bool CWinGraphHistogramOptionsDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    // The page edits the record its sheet keeps.
    if (auto* sheet = dynamic_cast<CWinGraphHistogramOptionsMultiDlg*>(GetSheet()))
        mPanel.Attach(this, sheet->GetRecord());
    return OnSetActive();
}

bool CWinGraphHistogramOptionsDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinGraphHistogramOptionsDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}

void CWinGraphHistogramOptionsDlg::OnCommand(int commandID)
{
    mPanel.OnSymbolCommand(commandID);
}
