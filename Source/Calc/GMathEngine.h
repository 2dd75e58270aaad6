// The numerical kernels of the expression engine: static routines that the
// functions of the equation language and the generated columns share.
#pragma once

#include <string>
#include <utility>
#include <vector>

class GFourierWorkspace;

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
    // The form the parser reads, from the user's: localized function and
    // constant names become English ones. The decimal mark and quoted column
    // names are not handled yet.
    static std::wstring ConvertEquationToInternalForm(const std::wstring& equation);
    // The reverse: English function and constant names become the user's.
    static std::wstring ConvertEquationToLocalizedForm(const std::wstring& equation);
    // Rewrites the equation in place into a form the parser accepts; mode 1
    // (or true) for a model equation in the named variable. Until column
    // names and function names are rewritten here, the text stays as it is.
    // The return value is not used.
    static bool FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName);
};
