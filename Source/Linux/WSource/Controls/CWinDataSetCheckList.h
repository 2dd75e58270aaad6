// The data-set list of the manual-column sheet's Data Sets page: one row per
// data set with a check box; the checked data sets are the chosen ones. It
// keeps the data list's IDs for the dialog bridge but is a plain checked
// list on the screen: Qt draws its rows and takes its mouse and keys.
#pragma once

#include "CWinDBListBox.h"

class CWinDataSetCheckList : public CWinDBListBox
{
public:
    explicit CWinDataSetCheckList(QWidget* parent = nullptr);
    ~CWinDataSetCheckList() override = default;

    // The checked data sets, in list order.
    std::vector<int> GetSelectedIDs() const override;
    // A row per listed data set, checked when chosen.
    void RebuildItems() override;

protected:
    void mousePressEvent(QMouseEvent* event) override { QListWidget::mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { QListWidget::mouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { QListWidget::mouseReleaseEvent(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { QListWidget::mouseDoubleClickEvent(event); }
    void keyPressEvent(QKeyEvent* event) override { QListWidget::keyPressEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QListWidget::focusInEvent(event); }
    void changeEvent(QEvent* event) override { QListWidget::changeEvent(event); }
};
