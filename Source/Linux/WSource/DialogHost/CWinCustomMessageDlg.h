// A message box with up to three buttons of free text, for questions whose
// answers are not Yes, No or OK. The buttons end it with 0, 1 and 2. At
// initialisation the text area is sized to the message and the visible
// buttons are centred below it. No button is the default: Enter presses the
// focused one; Escape and the window's close give the last visible button's
// answer; the close without user interface gives the second button's (the
// first one's when there is no second).
#pragma once

#include "CWinSmartDialog.h"
#include "GIntRect.h"

#include <QFont>

#include <string>
#include <vector>

class CWinCustomMessageDlg : public CWinSmartDialog
{
public:
    enum : int
    {
        kTemplateID = 2930,
        kMessageID = 1764,
        kFirstButtonID = 1765
    };
    // Pixels between the text, the buttons and the window's edges.
    static constexpr int kSpacing = 10;

    explicit CWinCustomMessageDlg(QWidget* parent = nullptr);
    ~CWinCustomMessageDlg() override;

    void SetTitle(const std::wstring& title) { mTitle = title; }
    void SetMessage(const std::wstring& message) { mMessage = message; }
    // The first three texts are used; an empty text hides its button.
    void SetButtonTexts(const std::vector<std::wstring>& texts);

    // The area the box is laid out against: the main view on the screen; a
    // quarter of the screen at (20, 20) while the main frame is minimised;
    // the primary screen when there is no view.
    static GIntRect GetReferenceArea();

    // The template has no Help button.
    void OnHelp() override {}
    // Escape or the window's close ended the box, not a button.
    bool WasClosedWithoutChoice() const { return mClosedWithoutChoice; }

protected:
    bool OnInitDialog() override;
    int OnCloseWithoutUI() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The answer of the last button with a text; the framework's Cancel when
    // none has one.
    int LastVisibleAnswer() const;

    std::wstring mTitle;
    std::wstring mMessage;
    std::wstring mButtonTexts[3];
    QFont mMessageFont;
    bool mClosedWithoutChoice = false;
};
