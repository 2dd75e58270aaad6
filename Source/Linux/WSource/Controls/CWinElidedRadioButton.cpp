/*
 * Paints the button from a style option whose text is cut to the contents width, leaving text()
 * whole, so that comparing the two tells whether a tool tip is needed.
 */
#include "CWinElidedRadioButton.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

int CWinElidedRadioButton::GetTextRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this).width();
}

QString CWinElidedRadioButton::GetShownText() const
{
    // The mnemonic flag keeps the ampersand of a shortcut out of the measured width.
    return fontMetrics().elidedText(text(), Qt::ElideRight, GetTextRoom(), Qt::TextShowMnemonic);
}

void CWinElidedRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = GetShownText();
    painter.drawControl(QStyle::CE_RadioButton, option);
}

bool CWinElidedRadioButton::event(QEvent* event)
{
    // The whole text, only when it does not show whole.
    if (event->type() == QEvent::ToolTip)
    {
        if (GetShownText() != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled in both cases, so the base class never shows a tool tip of its own.
        return true;
    }
    return QRadioButton::event(event);
}
