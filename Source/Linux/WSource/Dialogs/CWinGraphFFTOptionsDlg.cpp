/*
 * Connects the controls of the FFT options dialog to GGraphFFTOptionsDlg, which does the work
 * behind them. The constructor first swaps template controls for the custom ones and then connects
 * their signals, mostly from tables that pair a control ID with a member function of the logic.
 * OnInitDialog hands the logic the window and the borrowed record, and later user actions go
 * straight to mLogic. OK closes the dialog only when the logic accepts.
 */
#include "CWinGraphFFTOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CTickStyleComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "CWinDBListBox.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "CWinThreeStateBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace
{
using Logic = GGraphFFTOptionsDlg;

// Each colour list with its button; the grid's are the short list of greys.
struct ColorPair
{
    int comboID;
    int buttonID;
    bool shortList;
    // The handlers are member pointers without an object, so this constant table can serve any
    // dialog; each connection calls them on its own mLogic.
    void (Logic::*onCombo)();
    void (Logic::*onButton)();
};
constexpr ColorPair kColorPairs[] = {
    {Logic::kTitleColorComboID, Logic::kTitleColorButtonID, false, &Logic::OnTitleColorCombo,
     &Logic::OnTitleColorButton},
    {Logic::kMajorColorComboID, Logic::kMajorColorButtonID, true, &Logic::OnMajorColorCombo,
     &Logic::OnMajorColorButton},
    {Logic::kMinorColorComboID, Logic::kMinorColorButtonID, true, &Logic::OnMinorColorCombo,
     &Logic::OnMinorColorButton},
};
} // namespace

CWinGraphFFTOptionsDlg::CWinGraphFFTOptionsDlg(SGUIGraphFFTOptions* options)
    : CWinSmartDialog(Logic::kTemplateID, nullptr, false), mOptions(options)
{
    // The colour controls, in their order: button, list; the tick style
    // lists before their grid colours.
    for (const ColorPair& pair : kColorPairs)
    {
        // The short list also marks a grid row. The title row has false and gets no tick style
        // list; the major row picks kMajorStyleID, and the remaining row falls to kMinorStyleID.
        if (pair.shortList)
            WUtils::SubclassDialogItem(
                this, pair.comboID == Logic::kMajorColorComboID ? Logic::kMajorStyleID : Logic::kMinorStyleID,
                new CTickStyleComboBox(this));
        WUtils::SubclassDialogItem(this, pair.buttonID, new CColorButton(this));
        auto* combo = new CColorComboBox(this);
        WUtils::SubclassDialogItem(this, pair.comboID, combo);
        combo->mShortList = pair.shortList;
        // QComboBox::activated comes from a user's choice only, so an index set by code doesn't
        // run the handler. The capture copies the member pointer, as the loop variable is gone by
        // then.
        connect(combo, &QComboBox::activated, this, [this, handler = pair.onCombo] { (mLogic.*handler)(); });
        // The lookup comes after the subclassing, so that the connection is made to the control
        // now in place.
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(pair.buttonID)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = pair.onButton] { (mLogic.*handler)(); });
    }
    auto* symbols = new CWinImageButton(this);
    WUtils::SubclassDialogItem(this, Logic::kInsertSymbolID, symbols);
    symbols->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
    symbols->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
    symbols->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
    // The title keeps the focus while the menu opens.
    symbols->setFocusPolicy(Qt::NoFocus);
    connect(symbols, &QAbstractButton::clicked, this,
            [this]
            {
                // The menu position is the button's top left corner in screen coordinates, worked
                // out at each click because the dialog may have moved.
                const QPoint corner = GetDlgItem(Logic::kInsertSymbolID)->mapToGlobal(QPoint(0, 0));
                mLogic.OnInsertSymbolButton(corner.x(), corner.y());
            });
    auto* base = new CUnicodeStringsComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBaseColumnID, base);
    connect(base, &QComboBox::activated, this, [this] { mLogic.OnBaseColumn(); });
    // Unlike the other custom controls, the title is made without a parent and goes through Create
    // with the window and its ID before it takes the template control's place.
    auto* title = new CWinSmartRichEdit;
    title->Create(this, Logic::kTitleID);
    WUtils::SubclassDialogItem(this, Logic::kTitleID, title);
    // The bridge's own writes send nothing, so a change is the user's.
    connect(title, &QTextEdit::textChanged, this, [this] { mLogic.OnTitleEdited(); });
    auto* list = new CWinDBListBox(this);
    WUtils::SubclassDialogItem(this, Logic::kDataColumnsID, list);
    // Any number of columns can be checked.
    list->mCheckBoxMode = 2;

    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    // Cancel rejects at once without asking the logic, while OK goes through OnOK and can be
    // refused.
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });

    const std::pair<int, void (Logic::*)()> clicks[] = {
        {Logic::kLegendID, &Logic::OnLegendClicked},
        {Logic::kRestrictID, &Logic::OnRestrictClicked},
        {Logic::kFrequencyLogID, &Logic::OnFrequencyLog},
        {Logic::kAmplitudeLogID, &Logic::OnAmplitudeLog},
    };
    for (const auto& [id, handler] : clicks)
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(id)), this,
                                        [this, handler = handler] { (mLogic.*handler)(); });
    // These three share one handler that tells them apart by ID: a click on kWindowID calls
    // OnSwitchClicked(kWindowID).
    for (int id : {Logic::kPeakFrequencyID, Logic::kRemoveTrendID, Logic::kWindowID})
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(id)), this,
                                        [this, id] { mLogic.OnSwitchClicked(id); });
    const std::pair<int, void (Logic::*)()> selections[] = {
        {Logic::kFrequencyScalingID, &Logic::OnFrequencyScaling},
        {Logic::kAmplitudeScalingID, &Logic::OnAmplitudeScaling},
    };
    for (const auto& [id, handler] : selections)
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, [this, handler = handler] { (mLogic.*handler)(); });
    // The axis limits use textChanged, which is also sent when code changes the text, so these
    // handlers run for the logic's own writes as well as for typing.
    const std::pair<int, void (Logic::*)()> edits[] = {
        {Logic::kFrequencyLeftID, &Logic::OnFrequencyLeftTextChanged},
        {Logic::kFrequencyRightID, &Logic::OnFrequencyRightTextChanged},
        {Logic::kAmplitudeBottomID, &Logic::OnAmplitudeBottomTextChanged},
        {Logic::kAmplitudeTopID, &Logic::OnAmplitudeTopTextChanged},
    };
    for (const auto& [id, handler] : edits)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textChanged, this, [this, handler = handler] { (mLogic.*handler)(); });
}

bool CWinGraphFFTOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The signals were connected in the constructor, so limit handlers can already run while the
    // logic fills the fields here.
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinGraphFFTOptionsDlg::OnOK()
{
    // On a refusal nothing is closed, and the user can correct the entries and press OK again.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinGraphFFTOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinGraphFFTOptionsDlg::OnCommand(int commandID)
{
    mLogic.OnSymbolCommand(commandID);
}
