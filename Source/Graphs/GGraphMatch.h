// Graph matching: the user tries to reproduce a generated target line on a
// graph by moving in front of a motion sensor.
#pragma once

class GGraphMatch
{
public:
    // Finds a usable graph and base column, generates a target column and
    // adds it to the graph.
    static void OnGraphMatch();
};
