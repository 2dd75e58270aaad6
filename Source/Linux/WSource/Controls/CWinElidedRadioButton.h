// A radio button whose text, when wider than the button leaves it, shows cut
// with an ellipsis and whole as its tool tip; the text itself stays whole.
// The curve-fit dialog's list of equations shows a long equation so.
#pragma once

#include <QRadioButton>

class CWinElidedRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

    // The text as the button shows it.
    QString GetShownText() const;
    // The width the button leaves its text, in pixels.
    int GetTextRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
