/*
 * Construction and destruction are defaulted; starting values come from the member initialisers.
 */
#include "GTIQueryObject.h"

GTIQueryObject::GTIQueryObject() = default;

GTIQueryObject::~GTIQueryObject() = default;
