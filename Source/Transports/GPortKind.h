// The kinds of port each transport opens. A transport's open refuses a port
// of another kind as one that cannot be opened, with a trace naming the
// transport, never with an internal error, whatever answers at the port's
// location.
#pragma once

#include "GPortRef.h"

#include <initializer_list>

class GPortKind
{
public:
    // The calculator import's port chosen by its name: a serial port or the
    // USB link cable.
    static constexpr int kNamedPort = 1;

    // True when the port is of one of the kinds; false, with a trace naming
    // the transport and the port's kind, otherwise.
    static bool IsOneOf(const GPortRef& port, std::initializer_list<int> kinds, const char* transport);
};
