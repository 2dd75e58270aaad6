/*
 * Walks the child widgets of a window and compares the width each text needs, in the control's own
 * font, with the width the control's style leaves for it. Positions are checked against the
 * window's rectangle first, for controls of any class; the text is measured afterwards, and only
 * where the room is known. A control can therefore appear twice in the result, once for its place
 * and once for its text.
 */
#include "ClippedTexts.h"

#include "CWinElidedRadioButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace
{
// The text as it shows: "&" marks the mnemonic, "&&" is an "&".
QString Shown(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        // Skips the marker and keeps what follows, so "Save && E&xit" becomes "Save & Exit". A
        // lone "&" at the very end has nothing to mark and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    // Lines are measured one by one, since a text with line breaks needs only the width of its
    // longest line.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room the control leaves its text; -1 for a control not measured here
// (a control that draws itself, of a class of the program's).
int RoomForText(const QWidget& control)
{
    const QStyle* style = control.style();
    const char* kind = control.metaObject()->className();
    // typeid matches the exact class, where qobject_cast would also accept derived ones, which may
    // paint their text differently.
    const bool plain = typeid(control) == typeid(QRadioButton) || typeid(control) == typeid(QCheckBox) ||
                       typeid(control) == typeid(QPushButton) || typeid(control) == typeid(QLabel) ||
                       typeid(control) == typeid(QGroupBox);
    if (!plain)
        return -1;
    if (qstrcmp(kind, "QRadioButton") == 0 || qstrcmp(kind, "QCheckBox") == 0)
    {
        const bool radio = qstrcmp(kind, "QRadioButton") == 0;
        const int indicator = style->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, &control);
        const int spacing = style->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
        // With a width of 120, an indicator of 16 and a spacing of 6, the text has 98 pixels.
        return control.width() - indicator - spacing;
    }
    if (qstrcmp(kind, "QPushButton") == 0)
    {
        const auto& button = static_cast<const QPushButton&>(control);
        if (!button.icon().isNull())
            return -1;
        // The metrics may depend on the button's state and size, so the style is given an option
        // filled from the button itself.
        QStyleOptionButton option;
        option.initFrom(&button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &control);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &control);
        // The frame counts on both sides, the margin once: a width of 80 with a frame of 2 and a
        // margin of 6 leaves 70.
        return control.width() - 2 * frame - margin;
    }
    if (qstrcmp(kind, "QLabel") == 0)
    {
        // For a wrapping label the answer is a verdict instead of a width: INT_MAX lets any text
        // pass, 0 reports any text that is not empty.
        const auto& label = static_cast<const QLabel&>(control);
        if (label.textFormat() == Qt::RichText)
            return -1;
        // A label that wraps has the room its lines need when it is tall
        // enough for them.
        if (label.wordWrap())
            return label.heightForWidth(label.width()) <= label.height() ? INT_MAX : 0;
        return label.contentsRect().width();
    }
    if (qstrcmp(kind, "QGroupBox") == 0)
        return control.width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
    return -1;
}

QString TextOf(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return Shown(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return Shown(label->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return Shown(group->title());
    return QString();
}
} // namespace

std::vector<std::string> ClippedTexts(const QWidget* window)
{
    std::vector<std::string> faults;
    if (!window)
        return faults;
    const QRect inside = window->rect();
    for (const QWidget* control : window->findChildren<QWidget*>())
    {
        // isVisibleTo asks whether the control would show if the window did, so a window that is
        // not on screen can be examined too. Child windows of their own, such as dialogs, are not
        // bound by this window's edges.
        if (!control->isVisibleTo(window) || control->isWindow())
            continue;
        const QString text = TextOf(*control);
        // A control without text is named by its object name, so that a fault of its position can
        // still be traced.
        const std::string name = (text.isEmpty() ? control->objectName() : text).toStdString() + " (" +
                                 control->metaObject()->className() + ")";
        // mapTo gives the position in the window's coordinates even for a control nested several
        // parents deep, as its own position is relative to its parent.
        const QRect placed(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!inside.contains(placed))
            faults.push_back(name + " reaches past the window");
        // A radio button that shows a long text cut with an ellipsis (and
        // whole as its tool tip) shows what fits.
        if (const auto* elided = dynamic_cast<const CWinElidedRadioButton*>(control))
        {
            // This must come before RoomForText, which answers -1 for this class and would leave
            // it unmeasured.
            if (control->fontMetrics().horizontalAdvance(elided->GetShownText()) > elided->GetTextRoom())
                faults.push_back(name + " is cut past its ellipsis");
            continue;
        }
        const int room = RoomForText(*control);
        if (room < 0 || text.isEmpty())
            continue;
        // A text exactly as wide as its room still fits: 98 in 98 passes, 99 in 98 is reported.
        const int needed = WidestLine(control->fontMetrics(), text);
        if (needed > room)
            faults.push_back(name + " is cut: " + std::to_string(needed) + " px of text in " +
                             std::to_string(room));
    }
    return faults;
}
