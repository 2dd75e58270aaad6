// A user's actions on the controls of a shown dialog window, named by their
// template ids, as the controls report them (the program's own changes send
// nothing, the user's do).
#pragma once

#include "CWinSmartDialog.h"
#include "GDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace DialogControls
{
inline QWidget* Item(QWidget* dialog, int id)
{
    auto* smart = dynamic_cast<CWinSmartDialog*>(dialog);
    return smart ? smart->GetDlgItem(id) : nullptr;
}

inline std::wstring TextOf(QWidget* dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(dynamic_cast<CWinSmartDialog*>(dialog), id, &text);
    return text;
}

inline bool IsEnabled(QWidget* dialog, int id)
{
    QWidget* control = Item(dialog, id);
    return control && control->isEnabled();
}

inline bool IsChecked(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Item(dialog, id));
    return button && button->isChecked();
}

inline void Click(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Item(dialog, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The user picks the entry of the list.
inline void Choose(QWidget* dialog, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(Item(dialog, id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// The user picks the entry of that text.
inline void ChooseText(QWidget* dialog, int id, const std::wstring& text)
{
    auto* combo = qobject_cast<QComboBox*>(Item(dialog, id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromStdWString(text));
    ASSERT_GE(index, 0) << id;
    Choose(dialog, id, index);
}

// The user types the text into the edit.
inline void Type(QWidget* dialog, int id, const std::wstring& text)
{
    auto* edit = qobject_cast<QLineEdit*>(Item(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromStdWString(text));
    Q_EMIT edit->textEdited(edit->text());
}
} // namespace DialogControls
