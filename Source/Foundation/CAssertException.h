// Thrown by a failed assertion in place of the report while the assert-throw
// switch is on. Handlers that catch every exception catch this one first and
// throw it on unchanged.
#pragma once

class CAssertException
{
};
