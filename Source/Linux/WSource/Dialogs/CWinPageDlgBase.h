// What the windows of the Add Page and Page Options dialogs share: the
// program's colour combo boxes and buttons in the template's places (the
// fuller layout's graph-paper colours too, where present), the title's
// editor with the insert-symbol button beside it and its menu's commands,
// all reaching the logic's handlers.
#pragma once

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CWinHelperOptionsDlgBase.h"
#include "CWinImageButton.h"
#include "CWinSmartRichEdit.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QPoint>
#include <QTextEdit>

template <class LogicClass, class Record>
class CWinPageDlgBase : public CWinHelperOptionsDlgBase<LogicClass, Record>
{
public:
    using Logic = LogicClass;

    ~CWinPageDlgBase() override = default;

    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override { this->mLogic.OnSymbolCommand(commandID); }

protected:
    // The record is borrowed.
    CWinPageDlgBase(int templateID, Record* options)
        : CWinHelperOptionsDlgBase<LogicClass, Record>(templateID, options)
    {
        for (int id : {Logic::kBackgroundComboID, Logic::kLineColorComboID})
            if (this->GetDlgItem(id))
                WUtils::SubclassDialogItem(this, id, new CColorComboBox(this));
        for (int id : {Logic::kBackgroundButtonID, Logic::kLineColorButtonID})
            if (this->GetDlgItem(id))
                WUtils::SubclassDialogItem(this, id, new CColorButton(this));
        auto* symbols = new CWinImageButton(this);
        WUtils::SubclassDialogItem(this, Logic::kInsertSymbolID, symbols);
        auto* title = new CWinSmartRichEdit;
        title->Create(this, Logic::kTitleID);
        WUtils::SubclassDialogItem(this, Logic::kTitleID, title);
        symbols->mNormalBitmapID = CWinImageButton::kInsertSymbolNormal;
        symbols->mPressedBitmapID = CWinImageButton::kInsertSymbolPressed;
        symbols->mDisabledBitmapID = CWinImageButton::kInsertSymbolDisabled;
        // The title keeps the focus while the menu opens.
        symbols->setFocusPolicy(Qt::NoFocus);
        this->connect(symbols, &QAbstractButton::clicked, this,
                      [this, symbols]
                      {
                          const QPoint corner = symbols->mapToGlobal(QPoint(0, 0));
                          this->mLogic.OnInsertSymbolButton(corner.x(), corner.y());
                      });
        // The bridge's own writes send nothing, so a change is the user's.
        this->connect(title, &QTextEdit::textChanged, this, [this] { this->mLogic.OnTitleChange(); });
        this->OnClicked(Logic::kBackgroundButtonID, [this] { this->mLogic.OnBackgroundColorButton(); });
        this->OnClicked(Logic::kLineColorButtonID, [this] { this->mLogic.OnLineColorButton(); });
        this->OnChosen(Logic::kBackgroundComboID, [this] { this->mLogic.OnBackgroundColorCombo(); });
        this->OnChosen(Logic::kLineColorComboID, [this] { this->mLogic.OnLineColorCombo(); });
    }
};
