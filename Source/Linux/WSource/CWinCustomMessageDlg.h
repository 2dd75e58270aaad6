// A message box with up to three buttons of free text, for questions whose
// answers are not Yes, No or OK. The buttons end it with 0, 1 and 2; Enter
// gives 1 and Escape 2. No button is the default and there is no close box.
#pragma once

#include "CWinSmartDialog.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;

class CWinCustomMessageDlg : public CWinSmartDialog
{
public:
    enum : int
    {
        kTemplateID = 2930,
        kMessageID = 1764,
        kFirstButtonID = 1765
    };

    explicit CWinCustomMessageDlg(QWidget* parent = nullptr);

    void SetTitle(const std::wstring& title) { mTitle = title; }
    void SetMessage(const std::wstring& message) { mMessage = message; }
    // The first three texts are used; an empty text hides its button.
    void SetButtonTexts(const std::vector<std::wstring>& texts);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::wstring mTitle;
    std::wstring mMessage;
    std::wstring mButtonTexts[3];
    QLabel* mMessageText;
    QPushButton* mButtons[3];
};
