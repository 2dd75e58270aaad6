/*
 * Turns the inherited ID lists into checkable rows and reads the choice back from the check marks,
 * with each row carrying its object ID as item data so that answers never depend on row numbers.
 */
#include "CWinDataSetCheckList.h"

#include "GDataSet.h"
#include "GStdObject.h"

#include <QStyledItemDelegate>

#include <algorithm>

namespace
{
constexpr int kIDRole = Qt::UserRole;
} // namespace

CWinDataSetCheckList::CWinDataSetCheckList(QWidget* parent) : CWinDBListBox(parent)
{
    setItemDelegate(new QStyledItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setUniformItemSizes(false);
}

std::vector<int> CWinDataSetCheckList::GetSelectedIDs() const
{
    std::vector<int> ids;
    for (int row = 0; row < count(); ++row)
        if (const QListWidgetItem* entry = item(row); entry->checkState() == Qt::Checked)
            ids.push_back(entry->data(kIDRole).toInt());
    return ids;
}

void CWinDataSetCheckList::RebuildItems()
{
    // Creating rows and setting their checks would otherwise emit itemChanged to listeners, as if
    // the user had ticked them.
    const QSignalBlocker blocker(this);
    clear();
    for (const int id : mDataSetIDs)
    {
        // An ID that no longer names a data set gets no row, so there may be fewer rows than
        // listed IDs.
        auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id));
        if (!dataSet)
            continue;
        auto* entry = new QListWidgetItem(QString::fromStdWString(dataSet->GetName()), this);
        entry->setData(kIDRole, id);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool chosen = std::find(mSelectedIDs.begin(), mSelectedIDs.end(), id) != mSelectedIDs.end();
        entry->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}
