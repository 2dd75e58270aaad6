// The numeric commands of a CBL 2 unit, which a Tarvik working on its own
// answers too: the simulated CBL 2 on the link (ticalc.cpp) and the
// simulated Tarvik (tarvik.cpp) share what they answer, each in its own
// wire form.
//
// Options (name=value): points (status value 9, 1200), time (value 10, 1),
// firmware (value 0, 7), state (value 13, 0; {6, 0} makes it 0), check
// (value 3, 8888), statuscount (how many status values, 14), has=<a>:<b>...
// (the channels that answer {9, ch}: 1 and 11), experiments (2), setup53
// (set-up value 53, 0), setupcount (how many set-up values, 57),
// restorepoints (the points after {201, 23, list}: 3), restorestatus (how
// many status values after it, 14).
// Point p of mode m (0 values, 1 velocity, 2 acceleration) is p + m / 10.
// Experiment 1's label is "Run", experiment n's "E" and the digit n; every
// set-up holds channels 1 and 11 (values 11 and 7), value 53 and first list
// 10 (value 56). Stored list l is {l, l + 0.5}.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

struct CBL2Unit
{
    double points = 1200;
    double time = 1;
    double firmware = 7;
    double state = 0;
    double check = 8888;
    std::size_t statusCount = 14;
    std::vector<double> has = {1, 11};
    double experiments = 2;
    double setup53 = 0;
    double restorePoints = 3;
    std::size_t setupCount = 57;
    std::size_t restoreStatusCount = 14;

    static std::vector<double> NumberList(const std::string& text)
    {
        std::vector<double> numbers;
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t colon = text.find(':', start);
            numbers.push_back(std::atof(text.substr(start, colon - start).c_str()));
            if (colon == std::string::npos)
                return numbers;
            start = colon + 1;
        }
    }

    // False for an option that is not the unit's.
    bool SetOption(const std::string& name, const std::string& value)
    {
        const double number = std::atof(value.c_str());
        if (name == "has")
            has = NumberList(value);
        else if (name == "points")
            points = number;
        else if (name == "time")
            time = number;
        else if (name == "firmware")
            firmware = number;
        else if (name == "state")
            state = number;
        else if (name == "check")
            check = number;
        else if (name == "statuscount")
            statusCount = static_cast<std::size_t>(number);
        else if (name == "experiments")
            experiments = number;
        else if (name == "setup53")
            setup53 = number;
        else if (name == "restorepoints")
            restorePoints = number;
        else if (name == "setupcount")
            setupCount = static_cast<std::size_t>(number);
        else if (name == "restorestatus")
            restoreStatusCount = static_cast<std::size_t>(number);
        else
            return false;
        return true;
    }

    std::vector<double> Status() const
    {
        std::vector<double> status(statusCount, 0);
        const double values[14] = {firmware, 0, 0, check, 0, 0, 0, 0, 0, points, time, 0, 0, state};
        for (std::size_t i = 0; i < status.size() && i < 14; ++i)
            status[i] = values[i];
        return status;
    }

    static bool IsLabelRequest(const std::vector<double>& command)
    {
        return command.size() == 4 && command[0] == 201 && command[1] == 3 && command[2] == 901;
    }

    static std::string Label(double n)
    {
        return n == 1 ? std::string("Run") : std::string("E") + static_cast<char>('0' + static_cast<int>(n));
    }

    // The answer list of a command (a label as its character codes).
    std::vector<double> Answer(const std::vector<double>& command)
    {
        const int code = command.empty() ? -1 : static_cast<int>(command[0]);
        if (code == 7)
            return Status();
        if (code == 6)
            state = 0;
        if (code == 9 && command.size() == 2)
            return {std::find(has.begin(), has.end(), command[1]) != has.end() ? 1.0 : -999.9};
        if (code == 5 && command.size() == 5)
        {
            std::vector<double> values;
            for (double p = command[3]; p <= command[4]; ++p)
                values.push_back(p + command[2] / 10);
            return values;
        }
        if (IsLabelRequest(command))
        {
            const std::string label = Label(command[3]);
            return std::vector<double>(label.begin(), label.end());
        }
        if (code != 201 || command.size() < 2)
            return {};
        const int what = static_cast<int>(command[1]);
        if (what == 1)
            return {0, 0, 0, experiments};
        if (what == 935)
        {
            std::vector<double> setup(57, 0);
            setup[11] = 1;
            setup[7] = 1;
            setup[53] = setup53;
            setup[56] = 10;
            setup.resize(setupCount);
            return setup;
        }
        if (what == 35 && command.size() == 3)
            return {command[2], command[2] + 0.5};
        if (what == 23)
        {
            points = restorePoints;
            statusCount = restoreStatusCount;
        }
        return {};
    }
};
