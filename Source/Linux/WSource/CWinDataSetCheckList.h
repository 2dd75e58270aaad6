// The data-set list of the manual-column sheet's Data Sets page: one row per
// data set with a check box; the checked data sets are the chosen ones.
#pragma once

#include "CWinDBListBox.h"

#include <QListWidget>

class CWinDataSetCheckList : public QListWidget, public CWinDBListBox
{
public:
    explicit CWinDataSetCheckList(QWidget* parent = nullptr);
    ~CWinDataSetCheckList() override = default;

    // The checked data sets, in list order.
    std::vector<int> GetSelectedIDs() const override;
    // A row per listed data set, checked when chosen.
    void RebuildItems() override;
};
