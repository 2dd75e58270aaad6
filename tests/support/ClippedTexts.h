// What a person sees cut in a shown window: the visible standard controls
// (labels, push buttons, radio buttons, check boxes and group boxes) whose
// text is wider than the control leaves for it (a button's margins, the
// indicator of a radio button or check box), and every visible control
// that reaches past the window's edges. A radio button of the program's
// that cuts a long text with an ellipsis is measured by what it shows. One
// description per fault.
#pragma once

#include <string>
#include <vector>

class QWidget;

std::vector<std::string> ClippedTexts(const QWidget* window);
