// The forms of an equation: the user's, and the internal one the parser reads.
#include "GMathEngine.h"

#include "GTextUtils.h"

std::wstring GMathEngine::ConvertEquationToInternalForm(const std::wstring& equation)
{
    return GTextUtils::ConvertConstantNamesToEnglish(GTextUtils::ConvertFunctionNamesToEnglish(equation));
}

std::wstring GMathEngine::ConvertEquationToLocalizedForm(const std::wstring& equation)
{
    return GTextUtils::ConvertConstantNamesToLocalized(GTextUtils::ConvertFunctionNamesToLocalized(equation));
}

bool GMathEngine::FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName)
{
    (void)equation;
    (void)mode;
    (void)variableName;
    return true;
}
