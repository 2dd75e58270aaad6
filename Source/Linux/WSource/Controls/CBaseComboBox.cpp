/*
 * Passes the parent on; the item strings start empty.
 */
#include "CBaseComboBox.h"

CBaseComboBox::CBaseComboBox(QWidget* parent) : CComboBox(parent) {}

CBaseComboBox::~CBaseComboBox() = default;
