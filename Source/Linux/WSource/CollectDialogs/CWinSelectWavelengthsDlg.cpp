/*
 * Connects the controls of the wavelength selection to mLogic and supplies the widgets it works
 * with. The constructor makes the connections; OnInitDialog then creates the preview graph, lays
 * MarkLayer over it, puts picture buttons and rich edits in place of template controls, and
 * initializes mLogic last. From then on MarkLayer reads the marks from mLogic at each paint, and
 * the insert-symbol commands come back through OnCommand, where the command number alone tells
 * which field is meant.
 */
#include "CWinSelectWavelengthsDlg.h"

#include "CWinSmartRichEdit.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SSelectWavelengthsDlgData.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace
{
// Each symbol button has a run of 99 command numbers: 4345 to 4443 for the name, 4444 to 4542 for
// the short name, 4543 to 4641 for the units. OnInitDialog and OnCommand both compute the start of
// a run from the index in kSymbolButtons, so the two must stay in step.
constexpr int kFirstSymbolCommand = 4345;
constexpr int kSymbolCommandsPerButton = 99;
using Logic = GSelectWavelengthsDlg;
// The insert-symbol buttons and the fields they serve, in command order.
constexpr std::array<std::pair<int, int>, 3> kSymbolButtons{{{Logic::kNameSymbolID, Logic::kNameID},
                                                             {Logic::kShortNameSymbolID, Logic::kShortNameID},
                                                             {Logic::kUnitsSymbolID, Logic::kUnitsID}}};

// A layer over the graph button that draws a vertical line at each marked
// wavelength inside the plot; the mouse passes through to the graph.
class MarkLayer : public QWidget
{
public:
    MarkLayer(QWidget* button, const GSelectWavelengthsDlg& logic, const SSelectWavelengthsDlgData* data)
        : QWidget(button), mLogic(logic), mData(data)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // OnInitDialog sizes the layer once; a later change of the button's size is picked up
        // here.
        resize(parentWidget()->size());
        GUIGraph2D* graph = mLogic.GetGraph();
        const std::vector<bool>& marks = mLogic.GetMarkedPixels();
        if (!graph || !mData || marks.empty())
            return;
        // The graph's logical unit is an inch of 72 pixels (the button's).
        const double scale = CWinSmartGraphButton::kPixelsPerUnit;
        const GRealRect plot = graph->GetDataAreaRect();
        QPainter painter(this);
        painter.setPen(QPen(QColor(204, 0, 0), 1));
        // marks[i] belongs to wavelengths[i]. The loop ends with the shorter of the two vectors,
        // so a difference in length cannot cause a read past either end.
        for (std::size_t i = 0; i < marks.size() && i < mData->wavelengths.size(); ++i)
        {
            const double x = mData->wavelengths[i];
            // Wavelengths outside the visible x range are skipped, so zooming in hides their
            // lines. The finite check also keeps NaN and infinity away from lround, which has no
            // defined result for them.
            if (!marks[i] || !std::isfinite(x) || !GUtils::IsBetween(graph->GetXMin(), x, graph->GetXMax()))
                continue;
            // Only x of the result is used; GetYMin merely completes the point. At 72 pixels per
            // unit, a local x of 1.5 gives pixel column 108.
            const double local = graph->DataToLocal(GRealPoint(x, graph->GetYMin()), false).x;
            const int px = static_cast<int>(std::lround(local * scale));
            painter.drawLine(px, static_cast<int>(std::lround(plot.top * scale)), px,
                             static_cast<int>(std::lround(plot.bottom * scale)));
        }
    }

private:
    const GSelectWavelengthsDlg& mLogic;
    const SSelectWavelengthsDlgData* mData;
};
} // namespace

CWinSelectWavelengthsDlg::CWinSelectWavelengthsDlg(SSelectWavelengthsDlgData* data)
    : CWinSmartDialog(Logic::kTemplateID, nullptr, false), mData(data)
{
    // Controls are looked up by ID, and one that is absent or not a button is skipped without a
    // connection.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kFullSpectrumID, [this] { mLogic.OnFullSpectrumRadio(); });
    onClick(Logic::kEventsWithEntryID, [this] { mLogic.OnEventsWithEntryRadio(); });
    onClick(Logic::kTimeBasedID, [this] { mLogic.OnTimeBasedRadio(); });
    onClick(Logic::kClearID,
            [this]
            {
                // The preview loses its rectangle and shows that at once.
                if (GUIGraph2D* graph = mGraphButton.GetPreviewGraph())
                    graph->SetSelectionRect(GRealRect(), false);
                mGraphButton.repaint();
                mLogic.OnClearSelection();
            });
    // The check boxes have consecutive IDs starting at kFirstRowID. The row is captured by value,
    // because the loop variable is gone by the time a click arrives.
    for (int row = 0; row < Logic::kRows; ++row)
        onClick(Logic::kFirstRowID + row, [this, row] { mLogic.OnWavelengthCheck(row); });
    // The logic checks the mode radios itself.
    for (const int id : {Logic::kFullSpectrumID, Logic::kEventsWithEntryID, Logic::kTimeBasedID})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            radio->setAutoExclusive(false);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Logic::kSampleModeID)))
        connect(combo, &QComboBox::activated, this, [this] { mLogic.OnSampleModeCombo(); });
    // Unlike the combo's activated, valueChanged also fires for values set in code, which is how
    // OnVScroll reaches mLogic.
    if (auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(Logic::kScrollBarID)))
        connect(bar, &QScrollBar::valueChanged, this, [this] { mLogic.OnScroll(); });
}

CWinSelectWavelengthsDlg::~CWinSelectWavelengthsDlg() = default;

bool CWinSelectWavelengthsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    WUtils::SubclassDialogItem(this, Logic::kGraphButtonID, &mGraphButton);
    GUIGraph2D* graph = nullptr;
    if (mData)
        graph = mGraphButton.CreatePreviewGraph(&mLogic, mData->valueLists, mData->columnOptions, 0);
    // Without a record no graph is created. The code below allows for that, and MarkLayer checks
    // both graph and record before it draws.
    GUtils::Assert(graph != nullptr, __FILE__, "CWinSelectWavelengthsDlg::OnInitDialog", __LINE__);
    if (graph)
    {
        graph->SetTangentShown(true);
        graph->SetCursorStatusShown(false);
    }
    // The layer may be made before mLogic is initialized, since it only keeps a reference and
    // reads the marks when painting.
    mMarks = new MarkLayer(&mGraphButton, mLogic, mData);
    mMarks->resize(mGraphButton.size());
    AttachImageButton(this, mZoomInButton, Logic::kZoomInID, CWinImageButton::kZoomInPictures,
                      [this] { mLogic.OnZoomIn(); });
    AttachImageButton(this, mZoomOutButton, Logic::kZoomOutID, CWinImageButton::kZoomOutPictures,
                      [this] { mLogic.OnZoomOut(); });
    AttachImageButton(this, mAutoscaleButton, Logic::kAutoscaleID, CWinImageButton::kAutoscalePictures,
                      [this] { mLogic.OnAutoscale(); });

    for (std::size_t k = 0; k < kSymbolButtons.size(); ++k)
    {
        const int id = kSymbolButtons[k].first;
        if (!GetDlgItem(id))
            continue;
        auto* button = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, id, button);
        button->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        button->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        button->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // Without a focus policy, a click on the button leaves the keyboard focus in the field
        // being edited.
        button->setFocusPolicy(Qt::NoFocus);
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        connect(button, &QAbstractButton::clicked, this,
                [this, id, first]
                {
                    // The button's corner is mapped to the screen at each click, because the
                    // window may have moved since the last one.
                    const QPoint corner = GetDlgItem(id)->mapToGlobal(QPoint(0, 0));
                    mLogic.ShowInsertSymbolMenu(first, corner.x(), corner.y(), 0);
                });
    }
    for (const int id : {Logic::kNameID, Logic::kShortNameID, Logic::kUnitsID})
    {
        if (!GetDlgItem(id))
            continue;
        auto* rich = new CWinSmartRichEdit;
        rich->Create(this, id);
        WUtils::SubclassDialogItem(this, id, rich);
        if (id == Logic::kNameID)
            connect(rich, &QTextEdit::textChanged, this, [this] { mLogic.OnColumnNameChange(); });
    }
    // This comes last so that mLogic receives a window whose graph, picture buttons and rich edits
    // are already in place.
    mLogic.Initialize(this, mData, graph);
    return true;
}

void CWinSelectWavelengthsDlg::OnOK()
{
    // The window stays open when mLogic turns the entries down.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinSelectWavelengthsDlg::OnCommand(int commandID)
{
    for (std::size_t k = 0; k < kSymbolButtons.size(); ++k)
    {
        // Command 4450, for example, falls in the second run, which starts at 4444, so symbol 6
        // goes into kShortNameID. Numbers outside all three runs go on to the base class.
        const int first = kFirstSymbolCommand + kSymbolCommandsPerButton * static_cast<int>(k);
        if (commandID >= first && commandID < first + kSymbolCommandsPerButton)
        {
            mLogic.InsertSymbol(kSymbolButtons[k].second, commandID - first);
            return;
        }
    }
    CWinSmartDialog::OnCommand(commandID);
}

// QScrollBar limits the value to its range and emits valueChanged only when the value really
// changes, so scrolling on at either end does not call mLogic.
void CWinSelectWavelengthsDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    if (!scrollBar)
        return;
    // Setting the value reports the new first row through valueChanged.
    scrollBar->setValue(WUtils::ComputeScrollPosition(code, position, scrollBar));
}

void CWinSelectWavelengthsDlg::wheelEvent(QWheelEvent* event)
{
    // If the radio is not found, full stays false and the wheel scrolls the list.
    bool full = false;
    if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kFullSpectrumID)))
        full = radio->isChecked();
    if (full)
        CWinSmartDialog::wheelEvent(event);
    else
        ScrollListOnWheel(event, Logic::kListGroupID, Logic::kScrollBarID, Logic::kRows);
}
