/*
 * Serves as one page of the graph options sheet: it swaps in the colour, tick-style, symbol and
 * title controls and forwards their events to the panel, mPanel. The template comes from the
 * caller, so special controls are made only where the template has them. The panel works on the
 * record kept by the sheet; it shows the record when the page becomes active and reads the
 * controls back when the page is left.
 */
#include "CWinGraphCartesianOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CTickStyleComboBox.h"
#include "CWinGraphCartesianOptionsMultiDlg.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "CWinThreeStateBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <utility>

namespace
{
using Panel = GGraphCartesianOptsPanel;

// Each colour list with its button; the grid's are the short list of greys.
struct ColorPair
{
    int comboID;
    int buttonID;
    bool shortList;
    // Member pointers let one loop connect the pairs, each to its own panel methods.
    void (Panel::*onCombo)();
    void (Panel::*onButton)();
};
constexpr ColorPair kColorPairs[] = {
    {Panel::kTitleColorComboID, Panel::kTitleColorButtonID, false, &Panel::OnTitleColorCombo,
     &Panel::OnTitleColorButton},
    {Panel::kMajorColorComboID, Panel::kMajorColorButtonID, true, &Panel::OnMajorColorCombo,
     &Panel::OnMajorColorButton},
    {Panel::kMinorColorComboID, Panel::kMinorColorButtonID, true, &Panel::OnMinorColorCombo,
     &Panel::OnMinorColorButton},
};

// These boxes share one handler, which learns from the ID which was clicked.
constexpr int kSwitches[] = {Panel::kConnectPointsID,   Panel::kMousePositionID, Panel::kInterpolateID,
                             Panel::kLegendID,          Panel::kYErrorBarsID,    Panel::kXErrorBarsID,
                             Panel::kPointProtectorsID, Panel::kAddNewDataID,    Panel::kVisibleSpectrumID};
} // namespace

CWinGraphCartesianOptionsDlg::CWinGraphCartesianOptionsDlg(int templateID) : CWinSmartPropertyPage(templateID)
{
    for (const ColorPair& pair : kColorPairs)
    {
        // A replacement is made only for an existing control, as another template may lack this
        // pair.
        if (GetDlgItem(pair.buttonID))
            WUtils::SubclassDialogItem(this, pair.buttonID, new CColorButton(this));
        if (GetDlgItem(pair.comboID))
        {
            auto* combo = new CColorComboBox(this);
            WUtils::SubclassDialogItem(this, pair.comboID, combo);
            combo->mShortList = pair.shortList;
            // The handler is copied into the lambda, so the connection does not depend on the
            // loop's reference.
            connect(combo, &QComboBox::activated, this,
                    [this, handler = pair.onCombo] { (mPanel.*handler)(); });
        }
        // Looked up again after the replacement, so the click is taken from the new colour button.
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(pair.buttonID)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = pair.onButton] { (mPanel.*handler)(); });
    }
    for (int id : {Panel::kMajorStyleID, Panel::kMinorStyleID})
        if (GetDlgItem(id))
            WUtils::SubclassDialogItem(this, id, new CTickStyleComboBox(this));
    if (GetDlgItem(Panel::kInsertSymbolID))
    {
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, Panel::kInsertSymbolID, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // The title keeps the focus while the menu opens.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this,
                [this]
                {
                    // The corner is found at the click, in screen coordinates, because the sheet
                    // may have been moved since the page was built.
                    const QPoint corner = GetDlgItem(Panel::kInsertSymbolID)->mapToGlobal(QPoint(0, 0));
                    mPanel.OnInsertSymbolButton(corner.x(), corner.y());
                });
    }
    if (GetDlgItem(Panel::kTitleID))
    {
        // Create and SubclassDialogItem get the same ID, so the rich edit takes the place of the
        // template's title field.
        auto* title = new CWinSmartRichEdit;
        title->Create(this, Panel::kTitleID);
        WUtils::SubclassDialogItem(this, Panel::kTitleID, title);
        // The bridge's own writes send nothing, so a change is the user's.
        connect(title, &QTextEdit::textChanged, this, [this] { mPanel.OnTitleEdited(); });
    }
    // The bar graph box has a panel method of its own and is therefore not in kSwitches.
    CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(Panel::kBarGraphID)), this,
                                    [this] { mPanel.OnBarGraph(); });
    for (int id : kSwitches)
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(id)), this,
                                        [this, id] { mPanel.OnSwitchClicked(id); });
}

bool CWinGraphCartesianOptionsDlg::OnInitDialog()
{
    // The base sets up first, then the record is attached, and only then are the controls filled.
    // In a sheet of another class the cast gives null and no record is attached.
    CWinSmartPropertyPage::OnInitDialog();
    // The page edits the record its sheet keeps.
    if (auto* sheet = dynamic_cast<CWinGraphCartesianOptionsMultiDlg*>(GetSheet()))
        mPanel.Attach(this, sheet->GetRecord());
    // Activation is run directly here, so the controls are filled as part of the set-up.
    return OnSetActive();
}

bool CWinGraphCartesianOptionsDlg::OnSetActive()
{
    // Runs at each activation, so the page shows what the record holds by then.
    mPanel.SetControls();
    return true;
}

bool CWinGraphCartesianOptionsDlg::OnKillActive()
{
    // Takes the page's input over before another page is shown. The result is true in any case, so
    // this page does not hold the user back.
    mPanel.GetControls();
    return true;
}

void CWinGraphCartesianOptionsDlg::OnCommand(int commandID)
{
    // The number goes to the panel undecoded; the panel also opened the symbol menu, in
    // OnInsertSymbolButton.
    mPanel.OnSymbolCommand(commandID);
}
