/*
 * Connects the controls of the spectrometer panel to a model that does the actual work. The
 * constructor finds the controls and makes their signal connections; InitDUDControls supplies the
 * model later, gives the site its source and has the model set up the settings. From then on
 * clicks and typing pass through short handlers straight to that model, and the window keeps no
 * copy of the settings itself.
 */
#include "CWinDUDSpectrometerInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "WUtils.h"
#include "ZIVASpectrometerInterface.h"
#include "ZIVASpectrometerSource.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CWinDUDSpectrometerInterfaceDlg::CWinDUDSpectrometerInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    // A virtual call made in a constructor runs this class's version, so an override in a further
    // subclass would not be reached from here.
    OnInitDialog();
}

CWinDUDSpectrometerInterfaceDlg::~CWinDUDSpectrometerInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDSpectrometerInterfaceDlg::OnInitDialog()
{
    InitOneSiteControls();
    // The update request is the model's: it refuses while a collection runs.
    if (QWidget* update = GetDlgItem(kUpdateFirmwareButtonID))
    {
        // Drops earlier connections from this button to this window, so that a click runs just the
        // handler connected below.
        update->disconnect(this);
        if (auto* button = qobject_cast<QAbstractButton*>(update))
            connect(button, &QAbstractButton::clicked, this, [this] { OnUpdateSpectrometer(); });
    }
    if (auto* restore = qobject_cast<QAbstractButton*>(GetDlgItem(kRestoreDefaultsID)))
        connect(restore, &QAbstractButton::clicked, this, [this] { OnRestoreDefaults(); });
    // textEdited is emitted for the user's typing but not for setText, so a value written by
    // program does not come back as a change.
    for (const int id : kEditIDs)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textEdited, this, [this, id] { OnEditChanged(id); });
    for (const int id :
         {ZIVASpectrometerInterface::kSampleTimeLabelID, ZIVASpectrometerInterface::kBoxcarLabelID,
          ZIVASpectrometerInterface::kAverageLabelID, ZIVASpectrometerInterface::kRangeLabelID})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return true;
}

void CWinDUDSpectrometerInterfaceDlg::InitDUDControls(ZIVAInterface* model)
{
    // Stored ahead of the early return below, so the handlers work even without a controller. The
    // cast gives null for a null model or one of another kind, and the handlers then stay idle.
    mSpectrometer = dynamic_cast<ZIVASpectrometerInterface*>(model);
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    const StStopDUDActivity stopped;
    ZIVASource* source = AssertedSource("CWinDUDSpectrometerInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVASpectrometerSource*>(source) != nullptr, __FILE__,
                   "CWinDUDSpectrometerInterfaceDlg::InitDUDControls", __LINE__);
    SetSiteSourceIDs();
    if (GUtils::Assert(mSpectrometer != nullptr, __FILE__, "CWinDUDSpectrometerInterfaceDlg::InitDUDControls",
                       __LINE__))
        mSpectrometer->SetupControls();
}

void CWinDUDSpectrometerInterfaceDlg::UpdateControls()
{
    if (mSpectrometer)
        mSpectrometer->UpdateControls();
}

bool CWinDUDSpectrometerInterfaceDlg::PreTranslateMessage(QKeyEvent* event)
{
    // The Delete sent below may come back through this method. Letting it pass here ends the
    // round; otherwise it would be sent to the edit again without end.
    if (mForwardingKey)
        return false;
    if (event->key() != Qt::Key_Delete)
        return CWinFloatingDlg::PreTranslateMessage(event);
    for (const int id : kEditIDs)
        if (GetDlgItem(id) && WUtils::IsFocused(this, id))
        {
            mForwardingKey = true;
            QCoreApplication::sendEvent(GetDlgItem(id), event);
            mForwardingKey = false;
            break;
        }
    event->accept();
    return true;
}

void CWinDUDSpectrometerInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinDUDSpectrometerInterfaceDlg::OnUpdateSpectrometer()
{
    if (mSpectrometer)
        mSpectrometer->OnUpdateFirmware();
}

// Runs at each edit of the text, so typing 25 into an empty field calls the model twice, first
// with 2 and then with 25 in the field.
void CWinDUDSpectrometerInterfaceDlg::OnEditChanged(int editID)
{
    if (!mSpectrometer)
        return;
    switch (editID)
    {
    case ZIVASpectrometerInterface::kSampleTimeID:
        mSpectrometer->OnSampleTime();
        break;
    case ZIVASpectrometerInterface::kBoxcarID:
        mSpectrometer->OnBoxcar();
        break;
    case ZIVASpectrometerInterface::kAverageID:
        mSpectrometer->OnAverage();
        break;
    case ZIVASpectrometerInterface::kRangeMinID:
        mSpectrometer->OnWavelengthRangeMin();
        break;
    case ZIVASpectrometerInterface::kRangeMaxID:
        mSpectrometer->OnWavelengthRangeMax();
        break;
    // An ID without a case is ignored, so a new edit needs both an entry in kEditIDs and a case
    // here.
    default:
        break;
    }
}

void CWinDUDSpectrometerInterfaceDlg::OnRestoreDefaults()
{
    if (mSpectrometer)
        mSpectrometer->OnRestoreDefaults();
}
