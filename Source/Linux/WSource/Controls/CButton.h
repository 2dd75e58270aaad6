// The framework's push button as the window layer's own buttons take it: a
// QPushButton that, when owner-drawn, leaves its whole face to DrawItem.
// Every paint draws the whole face afresh, so a button that has the focus is
// asked to draw its focus with each paint (ODA_FOCUS in the action).
#pragma once

#include "PlatformDrawItem.h"

#include <QPushButton>

class CButton : public QPushButton
{
public:
    explicit CButton(bool ownerDrawn, QWidget* parent = nullptr);

    bool IsOwnerDrawn() const { return mOwnerDrawn; }
    // Draws the face of an owner-drawn button; nothing here.
    virtual void DrawItem(const PlatformDrawItem& item);
    // The button as it is now: ODS_SELECTED while held down, ODS_DISABLED,
    // ODS_FOCUS.
    unsigned GetDrawState() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mOwnerDrawn;
};
