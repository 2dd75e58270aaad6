#include "GUIText.h"

// Text, styles and the text options come with the text boxes.
GUIText::GUIText(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIText::~GUIText() = default;
