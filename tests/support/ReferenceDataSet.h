// A nonlinear regression reference data set kept as a small text file under
// tests/Analysis/data: its certified parameters with their standard
// deviations, its certified residual sum of squares and its observations.
// Lines starting with "#" are remarks; "parameter value deviation" and
// "residual value" lines come before the observations, one "y x" a line.
#pragma once

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

struct ReferenceDataSet
{
    std::vector<double> certified;
    std::vector<double> deviations;
    double residualSumOfSquares = 0;
    std::vector<double> x;
    std::vector<double> y;

    // Empty (no observations) when the file cannot be read.
    static ReferenceDataSet Read(const std::string& path)
    {
        ReferenceDataSet set;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            fields.imbue(std::locale::classic());
            if (line.rfind("parameter", 0) == 0)
            {
                std::string word;
                double value = 0, deviation = 0;
                fields >> word >> value >> deviation;
                set.certified.push_back(value);
                set.deviations.push_back(deviation);
            }
            else if (line.rfind("residual", 0) == 0)
            {
                std::string word;
                fields >> word >> set.residualSumOfSquares;
            }
            else
            {
                double yValue = 0, xValue = 0;
                if (fields >> yValue >> xValue)
                {
                    set.y.push_back(yValue);
                    set.x.push_back(xValue);
                }
            }
        }
        return set;
    }

    // The log relative error: the number of correct significant digits.
    static double CorrectDigits(double value, double certified)
    {
        if (value == certified)
            return 15.0;
        return -std::log10(std::fabs(value - certified) / std::fabs(certified));
    }
};
