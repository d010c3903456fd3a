// Rebar sets: bar sizes are referred to everywhere by their index in a set's bar list.
#pragma once

#include <string>
#include <vector>

struct kyBar {
    int number = 0;        // designation, shown as "#%d"
    double diameter = 0.0; // in
    double area = 0.0;     // sq in

    kyBar() = default;
    kyBar(int number_, double diameter_, double area_) : number(number_), diameter(diameter_), area(area_) {}
};

struct kyBarDatabase {
    std::string name;        // at most kLabelChars code points, one word
    std::vector<kyBar> bars; // in file order
};
