// The numerical kernels of the expression engine: static routines that the
// functions of the equation language and the generated columns share.
#pragma once

#include <string>
#include <utility>
#include <vector>

class GFourierWorkspace;
class GTreeNode;

class GMathEngine
{
public:
    // An evenly stepped sequence: (ceil(first) - 1) empty rows (NaN), then
    // value k = start + k * increment for k from 0 to trunc(count) - 1, each
    // followed by ceil(gap) empty rows. Every value is rounded to as many
    // decimal places as the more precise of start and increment has, so that
    // no binary error builds up (0.3, not 0.30000000000000004). A value that
    // cannot be written and read back as a number (an overflow) ends the
    // sequence.
    static std::vector<double> step(double start, double increment, double count, double first, double gap);
    // The amplitude spectrum of (x, y) samples (GNumericalMethods::FFT with
    // the flags: 1 removes the trend, 2 windows): (frequencies, amplitudes),
    // both empty unless x and y hold at least two values each. A workspace
    // keeps the working memory for the next spectrum.
    static std::pair<std::vector<double>, std::vector<double>> fft(const std::vector<double>& x,
                                                                   const std::vector<double>& y,
                                                                   unsigned flags,
                                                                   GFourierWorkspace* workspace = nullptr);
    // Counts the finite values in bins of width |binWidth| with an edge at
    // binStart: (bin centres, counts). Bins run from the edge at or below the
    // smallest value; a value on an edge, or within a billionth of a bin below
    // it, counts in the bin above, and the greatest value on an edge gets a bin
    // of its own. Both empty for a width that is zero, NaN or infinite, a
    // start that is NaN or infinite, without a finite value, or when 100,000
    // bins or more would be needed.
    static std::pair<std::vector<double>, std::vector<double>> histogram(double binWidth, double binStart,
                                                                         const std::vector<double>& values);

    // --- Equation forms ---
    // The form the parser reads and documents store, from the user's:
    // localized function and constant names become English ones, and the
    // decimal mark (a comma while the document saves under one) becomes "."
    // where a digit follows it. Quoted column names pass unchanged.
    static std::wstring ConvertEquationToInternalForm(const std::wstring& equation);
    // The reverse: English function and constant names become the user's,
    // and every "." the user's decimal mark.
    static std::wstring ConvertEquationToLocalizedForm(const std::wstring& equation);
    // Rewrites a model equation in the named variable in place for the
    // parser: "..." removed, implicit multiplications (2x, A(x+1)) written
    // out and, unless the comma is the decimal mark, one space after each
    // argument separator. The mode (1 for a model equation) and the return
    // value are not used.
    static bool FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName);

    // --- Equation text: hiding names, checks ---
    // Each quoted column name of the data world (plain names first, then
    // qualified ones) is replaced in the text by MakeColumnReference of its
    // position in the list, or deleted when makeReferences is clear or there
    // is no list. The list is cleared first and gets every key, quotes
    // included.
    static std::wstring ReplaceColumnNames(std::wstring text, std::vector<std::wstring>* names,
                                           bool makeReferences);
    static std::wstring RestoreColumnNames(std::wstring text, const std::vector<std::wstring>& names);
    // A quote, ";", the index and a quote: the closing quote keeps the token
    // of 1 from matching inside that of 10.
    static std::wstring MakeColumnReference(unsigned index);
    // The user's function names, each followed by "(", longest first.
    static std::vector<std::wstring> GetFunctionNameList();
    // A quote, "?", the index and a quote.
    static std::wstring MakeFunctionPlaceholder(unsigned index);
    // Each function name with its parenthesis becomes its placeholder, and back.
    static std::wstring HideFunctionNames(std::wstring text);
    static std::wstring RestoreFunctionNames(std::wstring text);
    // The checks give a message for the user, empty when the equation passes.
    static std::wstring CheckUnmatchedQuote(const std::wstring& equation);
    // Parentheses inside quotes are not counted.
    static std::wstring CheckMismatchedParen(const std::wstring& equation);
    // Names the first quoted name that is no column's.
    static std::wstring CheckColumnReferences(const std::wstring& equation);
    static std::wstring CheckCalcColumnEquation(const std::wstring& equation);
    // Parses the model: too many coefficients, then a function without a
    // derivative, then a missing variable.
    static std::wstring CheckModelEquation(const std::wstring& equation, const std::wstring& variableName);
    // ^ * / + - ( and the comma.
    static bool IsOperatorChar(wchar_t c);
    // ASCII letters and digits only, whatever the locale.
    static bool IsAlphaNumericChar(wchar_t c);

    // --- Symbolic partial derivatives of model trees ---
    // For each leaf (a coefficient), appends a new tree of the derivative of
    // its tree's root with respect to it: the chain rule from the leaf up,
    // summed over every occurrence of the leaf's coefficient. The trees
    // share no node with the model, and the caller deletes them. Built for
    // the angle mode of the moment: rebuild them when it changes.
    static void BuildPartialDerivativeTrees(std::vector<GTreeNode*> leaves, std::vector<GTreeNode*>& trees);
    // The running factor after crossing the parent of child, the node the
    // path comes from. Takes factor over; the result is a new tree.
    static GTreeNode* ApplyChainRule(GTreeNode* factor, GTreeNode* child);
};
