// Small helpers shared by the model's input checks.
#pragma once

#include <cmath>
#include <cstddef>
#include <fstream>
#include <string>

// One line of the solver log. A closed log is left alone rather than put into a failed state.
inline void log_line(std::ofstream& log, const std::string& text)
{
    if (log.is_open())
        log << text << std::endl;
}

// A position into a table of count entries, moved into range; -1 when the table is empty.
inline int clamp_index(int index, std::size_t count)
{
    if (count == 0)
        return -1;
    if (index < 0)
        return 0;
    return static_cast<std::size_t>(index) >= count ? static_cast<int>(count - 1) : index;
}

// A material that the steel design treats as steel: its E in ksi within a tenth of 29000.
inline bool is_design_steel_modulus(double E)
{
    return std::fabs(E - 29000.0) <= 2900.0;
}

// "number [label]text", the form of a finding about a labelled record.
inline std::string labelled(int number, const std::string& label, const char* text)
{
    return std::to_string(number) + " [" + label + "]" + text;
}
