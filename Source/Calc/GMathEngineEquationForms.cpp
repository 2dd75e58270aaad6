// The forms of an equation: the one files hold and the one the parser reads.
#include "GMathEngine.h"

#include "GTextUtils.h"

std::wstring GMathEngine::ConvertEquationToFileForm(const std::wstring& equation)
{
    return GTextUtils::ConvertConstantNamesToEnglish(GTextUtils::ConvertFunctionNamesToEnglish(equation));
}

std::wstring GMathEngine::ConvertEquationToInternalForm(const std::wstring& equation)
{
    return GTextUtils::ConvertConstantNamesToLocalized(GTextUtils::ConvertFunctionNamesToLocalized(equation));
}
