/*
 * Destroying the object ends its edit through OSDestroy.
 */
#include "GXEdit.h"

GXEdit::~GXEdit()
{
    OSDestroy();
}
