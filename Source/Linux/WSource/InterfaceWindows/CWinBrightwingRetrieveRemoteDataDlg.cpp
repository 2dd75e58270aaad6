/*
 * Connects a fixed grid of rows to the logic, which pages the run list through it with the scroll
 * bar. A control's id is the first id of its column plus the row, so row 3's delete box is
 * kFirstDeleteID + 3. OnInitDialog hands the logic the list before the user can act on the rows.
 */
#include "CWinBrightwingRetrieveRemoteDataDlg.h"

#include "SBrightwingRemoteRunList.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QLabel>

CWinBrightwingRetrieveRemoteDataDlg::CWinBrightwingRetrieveRemoteDataDlg(SBrightwingRemoteRunList* runs)
    : CWinSmartDialog(GBrightwingRetrieveRemoteDataDlg::kTemplateID, nullptr, false), mRuns(runs)
{
    using Logic = GBrightwingRetrieveRemoteDataDlg;
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kRetrieveAllNoneID, [this] { mLogic.OnRetrieveAllNone(); });
    onClick(Logic::kDeleteAllNoneID, [this] { mLogic.OnDeleteAllNone(); });
    for (int row = 0; row < Logic::kRows; ++row)
    {
        // The row is captured by value because the loop variable is gone when the click comes.
        onClick(Logic::kFirstDeleteID + row, [this, row] { mLogic.OnDeleteCheck(row); });
        onClick(Logic::kFirstRetrieveID + row, [this, row] { mLogic.OnRetrieveCheck(row); });
        const auto align = [this](int id, Qt::Alignment alignment)
        {
            if (auto* text = qobject_cast<QLabel*>(GetDlgItem(id)))
                text->setAlignment(alignment | Qt::AlignVCenter);
        };
        align(Logic::kFirstRunNumberID + row, Qt::AlignHCenter);
        align(Logic::kFirstPointsID + row, Qt::AlignRight);
        for (const int first : {int(Logic::kFirstForceID), int(Logic::kFirstXID), int(Logic::kFirstYID),
                                int(Logic::kFirstZID), int(Logic::kFirstAltitudeID)})
            align(first + row, Qt::AlignHCenter);
    }
    if (auto* name = qobject_cast<QLabel*>(GetDlgItem(Logic::kSensorNameID)))
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (auto* status = qobject_cast<QLabel*>(GetDlgItem(Logic::kMemoryStatusID)))
    {
        status->setWordWrap(true);
        status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    RouteVScroll(Logic::kScrollBarID);
}

bool CWinBrightwingRetrieveRemoteDataDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mRuns);
    return true;
}

void CWinBrightwingRetrieveRemoteDataDlg::OnOK()
{
    // The logic can refuse; the dialog then stays open.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinBrightwingRetrieveRemoteDataDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The bar is moved first: OnScroll is given no position, so the new one has to stand in the
    // bar by then.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}

int CWinBrightwingRetrieveRemoteDataDlg::OnCloseWithoutUI()
{
    // The dialog opens with every run marked for deletion too: nobody to
    // see that must not empty the sensor's memory.
    if (!mRuns || !mRuns->retrieveMode)
    {
        // With no list, or when the memory is being managed, the result is Cancel and the flags
        // stay as they were.
        done(kIDCancel);
        return 0;
    }
    // The size is kept, so there is still one flag per run: three runs give three times false. The
    // rest of the list is left alone, and OK lets the caller go on with the retrieval.
    mRuns->deleteFlags.assign(mRuns->deleteFlags.size(), false);
    done(kIDOK);
    return 0;
}
