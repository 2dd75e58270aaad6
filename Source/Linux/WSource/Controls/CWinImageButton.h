// An owner-drawn push button whose face is one of three pictures: normal,
// pressed (while held down) or disabled. The pictures carry the whole face;
// the button adds only the focus frame. It clicks like any push button.
#pragma once

#include "CButton.h"

class CWinImageButton : public CButton
{
public:
    // The insert-symbol buttons' pictures.
    static constexpr int kInsertSymbolNormal = 1074;
    static constexpr int kInsertSymbolPressed = 1073;
    static constexpr int kInsertSymbolDisabled = 1072;
    // The preview graphs' buttons: normal, pressed, disabled.
    static constexpr int kAutoscalePictures[3] = {1028, 1030, 1029};
    static constexpr int kZoomInPictures[3] = {1031, 1033, 1032};
    static constexpr int kZoomOutPictures[3] = {1034, 1036, 1035};

    explicit CWinImageButton(QWidget* parent = nullptr);

    // The picture of the state stretched over the item (loaded anew each
    // time; an id of 0 or a missing picture draws none), then the focus
    // frame when the drawing is for the focus.
    void DrawItem(const PlatformDrawItem& item) override;
    // The picture number the state shows: pressed while selected, else
    // disabled while greyed or disabled, else focused while focused (when it
    // has one), else normal.
    int GetBitmapIDForState(unsigned state) const;

    // Picture numbers; 0 for none. The owning dialog stores them right after
    // it attaches the button.
    int mNormalBitmapID = 0;
    int mPressedBitmapID = 0;
    int mDisabledBitmapID = 0;
    // Shown while the button has the focus (and is neither pressed nor
    // disabled); 0 shows the normal picture.
    int mFocusedBitmapID = 0;

    // Takes the dialog's item and its three pictures (normal, pressed,
    // disabled).
    void Attach(QWidget* dialog, int controlID, const int (&pictures)[3]);
};

// The picture button takes the dialog's item and clicks through to the
// handler.
template <typename Handler>
void AttachImageButton(QWidget* dialog, CWinImageButton& button, int controlID, const int (&pictures)[3],
                       Handler handler)
{
    button.Attach(dialog, controlID, pictures);
    QObject::connect(&button, &QAbstractButton::clicked, dialog, handler);
}
