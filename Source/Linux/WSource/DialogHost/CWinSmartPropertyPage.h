// A page of a property sheet, built from its template. Its initialisation
// gives the sheet its buttons and, without user interface, ends the sheet
// with OK at once, before any page could store a value.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

class CWinSmartPropertySheet;

class CWinSmartPropertyPage : public QWidget
{
public:
    explicit CWinSmartPropertyPage(int templateID);
    ~CWinSmartPropertyPage() override;

    int GetTemplateID() const { return mTemplateID; }
    // The page's control with the id; null when there is none.
    QWidget* GetDlgItem(int controlID) const;
    // The control now answers for the id (a control object put in the
    // place of the template's).
    void ReplaceDlgItem(int controlID, QWidget* control) { mControls[controlID] = control; }
    // The sheet the page is shown in; null before it is added to one.
    CWinSmartPropertySheet* GetSheet() const;

    // The first time the page shows. A page that fills its controls on
    // activation calls its own OnSetActive from here.
    virtual bool OnInitDialog();
    // The page is shown again after another one was.
    virtual bool OnSetActive() { return true; }
    // The page is about to be left, or the sheet is accepted; false keeps it.
    virtual bool OnKillActive() { return true; }
    // The sheet ended with OK: the page stores its values.
    virtual void OnOK() {}
    // A command chosen in a popup menu of the page; a page routes the
    // command ranges it gave out.
    virtual void OnCommand(int) {}

private:
    int mTemplateID;
    std::map<int, QPointer<QWidget>> mControls;
};
