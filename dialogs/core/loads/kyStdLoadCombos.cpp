/*
 * Generates the standard load combinations of a design code from fixed factor tables. A code
 * number selects a table through StdCombTable; the picker shows its rows as text and keeps one
 * selection flag per row, and GenerateStandardCombinations turns the flagged rows into
 * combinations of the model's load cases. Factor columns and load types are tied together by the
 * order of kTypes, and rows and flags by their index. Each table has a label prefix that both
 * recognises an earlier run and decides between concrete and steel design. ResetCheckList has to
 * run after a change of code, before rows are selected or generated.
 */
#include "dialogs/core/loads/kyStdLoadCombos.h"

#include <cmath>

#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"

namespace {

// The spellings under which a load case may state its type; a match with one of the three is
// enough. `code` is also the symbol printed after a factor in StdCombLine.
struct TypeNames {
    const char *name, *code, *gridText;
};
// The order here is the column order of each factor row below: D, L, Lr, S, W, E, R. Reordering it
// would silently apply the factors to other load types.
const TypeNames kTypes[7] = {{"Dead", "D", "Dead-D"}, {"Live", "L", "Live-L"}, {"RoofLive", "Lr", "RoofLive-Lr"},
                             {"Snow", "S", "Snow-S"}, {"Wind", "W", "Wind-W"}, {"Earthquake", "E", "Earthquake-E"},
                             {"Rain", "R", "Rain-R"}};

// Factors of the codes' equations. IBC 2015 ASD Eq. 16-13 takes 0.75 (Lr or S or R) with 0.75 L and 0.45 W.
const kyStdComb kIbc2015Lrfd[] = {
    {"IBC-2015_Eq16-1", {1.4, 0, 0, 0, 0, 0, 0}},          {"IBC-2015_Eq16-2a", {1.2, 1.6, 0.5, 0, 0, 0, 0}},
    {"IBC-2015_Eq16-2b", {1.2, 1.6, 0, 0.5, 0, 0, 0}},     {"IBC-2015_Eq16-2c", {1.2, 1.6, 0, 0, 0, 0, 0.5}},
    {"IBC-2015_Eq16-3a", {1.2, 1, 1.6, 0, 0, 0, 0}},       {"IBC-2015_Eq16-3b", {1.2, 1, 0, 1.6, 0, 0, 0}},
    {"IBC-2015_Eq16-3c", {1.2, 1, 0, 0, 0, 0, 1.6}},       {"IBC-2015_Eq16-3a_f1", {1.2, 0.5, 1.6, 0, 0, 0, 0}},
    {"IBC-2015_Eq16-3b_f1", {1.2, 0.5, 0, 1.6, 0, 0, 0}},  {"IBC-2015_Eq16-3c_f1", {1.2, 0.5, 0, 0, 0, 0, 1.6}},
    {"IBC-2015_Eq16-3d", {1.2, 0, 1.6, 0, 0.5, 0, 0}},     {"IBC-2015_Eq16-3e", {1.2, 0, 0, 1.6, 0.5, 0, 0}},
    {"IBC-2015_Eq16-3f", {1.2, 0, 0, 0, 0.5, 0, 1.6}},     {"IBC-2015_Eq16-3g", {1.2, 0, 1.6, 0, -0.5, 0, 0}},
    {"IBC-2015_Eq16-3h", {1.2, 0, 0, 1.6, -0.5, 0, 0}},    {"IBC-2015_Eq16-3i", {1.2, 0, 0, 0, -0.5, 0, 1.6}},
    {"IBC-2015_Eq16-4a", {1.2, 1, 0.5, 0, 1, 0, 0}},       {"IBC-2015_Eq16-4b", {1.2, 1, 0, 0.5, 1, 0, 0}},
    {"IBC-2015_Eq16-4c", {1.2, 1, 0, 0, 1, 0, 0.5}},       {"IBC-2015_Eq16-4d", {1.2, 1, 0.5, 0, -1, 0, 0}},
    {"IBC-2015_Eq16-4e", {1.2, 1, 0, 0.5, -1, 0, 0}},      {"IBC-2015_Eq16-4f", {1.2, 1, 0, 0, -1, 0, 0.5}},
    {"IBC-2015_Eq16-4a_f1", {1.2, 0.5, 0.5, 0, 1, 0, 0}},  {"IBC-2015_Eq16-4b_f1", {1.2, 0.5, 0, 0.5, 1, 0, 0}},
    {"IBC-2015_Eq16-4c_f1", {1.2, 0.5, 0, 0, 1, 0, 0.5}},  {"IBC-2015_Eq16-4d_f1", {1.2, 0.5, 0.5, 0, -1, 0, 0}},
    {"IBC-2015_Eq16-4e_f1", {1.2, 0.5, 0, 0.5, -1, 0, 0}}, {"IBC-2015_Eq16-4f_f1", {1.2, 0.5, 0, 0, -1, 0, 0.5}},
    {"IBC-2015_Eq16-5a", {1.2, 1, 0, 0.2, 0, 1, 0}},       {"IBC-2015_Eq16-5b", {1.2, 1, 0, 0.2, 0, -1, 0}},
    {"IBC-2015_Eq16-5a_f1", {1.2, 0.5, 0, 0.2, 0, 1, 0}},  {"IBC-2015_Eq16-5b_f1", {1.2, 0.5, 0, 0.2, 0, -1, 0}},
    {"IBC-2015_Eq16-6a", {0.9, 0, 0, 0, 1, 0, 0}},         {"IBC-2015_Eq16-6b", {0.9, 0, 0, 0, -1, 0, 0}},
    {"IBC-2015_Eq16-7a", {0.9, 0, 0, 0, 0, 1, 0}},         {"IBC-2015_Eq16-7b", {0.9, 0, 0, 0, 0, -1, 0}},
};
// Two factors are products: 0.45 is 0.75 x 0.6 for wind and 0.525 is 0.75 x 0.7 for earthquake,
// the factors of rows 12 and 16 reduced along with the live load. Each row with wind or earthquake
// has a partner with the opposite sign, since those loads can act either way.
const kyStdComb kIbc2015Asd[] = {
    {"IBC-2015ASD_Eq16-8", {1, 0, 0, 0, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-9", {1, 1, 0, 0, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-10a", {1, 0, 1, 0, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-10b", {1, 0, 0, 1, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-10c", {1, 0, 0, 0, 0, 0, 1}},
    {"IBC-2015ASD_Eq16-11a", {1, 0.75, 0.75, 0, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-11b", {1, 0.75, 0, 0.75, 0, 0, 0}},
    {"IBC-2015ASD_Eq16-11c", {1, 0.75, 0, 0, 0, 0, 0.75}},
    {"IBC-2015ASD_Eq16-12a", {1, 0, 0, 0, 0.6, 0, 0}},
    {"IBC-2015ASD_Eq16-12b", {1, 0, 0, 0, -0.6, 0, 0}},
    {"IBC-2015ASD_Eq16-12c", {1, 0, 0, 0, 0, 0.7, 0}},
    {"IBC-2015ASD_Eq16-12d", {1, 0, 0, 0, 0, -0.7, 0}},
    {"IBC-2015ASD_Eq16-13a", {1, 0.75, 0.75, 0, 0.45, 0, 0}},
    {"IBC-2015ASD_Eq16-13b", {1, 0.75, 0, 0.75, 0.45, 0, 0}},
    {"IBC-2015ASD_Eq16-13c", {1, 0.75, 0, 0, 0.45, 0, 0.75}},
    {"IBC-2015ASD_Eq16-13d", {1, 0.75, 0.75, 0, -0.45, 0, 0}},
    {"IBC-2015ASD_Eq16-13e", {1, 0.75, 0, 0.75, -0.45, 0, 0}},
    {"IBC-2015ASD_Eq16-13f", {1, 0.75, 0, 0, -0.45, 0, 0.75}},
    {"IBC-2015ASD_Eq16-14a", {1, 0.75, 0, 0.75, 0, 0.525, 0}},
    {"IBC-2015ASD_Eq16-14b", {1, 0.75, 0, 0.75, 0, -0.525, 0}},
    {"IBC-2015ASD_Eq16-15a", {0.6, 0, 0, 0, 0.6, 0, 0}},
    {"IBC-2015ASD_Eq16-15b", {0.6, 0, 0, 0, -0.6, 0, 0}},
    {"IBC-2015ASD_Eq16-16a", {0.6, 0, 0, 0, 0, 0.7, 0}},
    {"IBC-2015ASD_Eq16-16b", {0.6, 0, 0, 0, 0, -0.7, 0}},
};
// The factors are those of kIbc2015Lrfd without its _f1 rows, the variants that take live load at
// 0.5 instead of 1.
const kyStdComb kAci2014[] = {
    {"ACI-2014_Eq5_3_1_a", {1.4, 0, 0, 0, 0, 0, 0}},        {"ACI-2014_Eq5_3_1_b_a", {1.2, 1.6, 0.5, 0, 0, 0, 0}},
    {"ACI-2014_Eq5_3_1_b_b", {1.2, 1.6, 0, 0.5, 0, 0, 0}},  {"ACI-2014_Eq5_3_1_b_c", {1.2, 1.6, 0, 0, 0, 0, 0.5}},
    {"ACI-2014_Eq5_3_1_c_a", {1.2, 1, 1.6, 0, 0, 0, 0}},    {"ACI-2014_Eq5_3_1_c_b", {1.2, 1, 0, 1.6, 0, 0, 0}},
    {"ACI-2014_Eq5_3_1_c_c", {1.2, 1, 0, 0, 0, 0, 1.6}},    {"ACI-2014_Eq5_3_1_c_d", {1.2, 0, 1.6, 0, 0.5, 0, 0}},
    {"ACI-2014_Eq5_3_1_c_e", {1.2, 0, 0, 1.6, 0.5, 0, 0}},  {"ACI-2014_Eq5_3_1_c_f", {1.2, 0, 0, 0, 0.5, 0, 1.6}},
    {"ACI-2014_Eq5_3_1_c_g", {1.2, 0, 1.6, 0, -0.5, 0, 0}}, {"ACI-2014_Eq5_3_1_c_h", {1.2, 0, 0, 1.6, -0.5, 0, 0}},
    {"ACI-2014_Eq5_3_1_c_i", {1.2, 0, 0, 0, -0.5, 0, 1.6}}, {"ACI-2014_Eq5_3_1_d_a", {1.2, 1, 0.5, 0, 1, 0, 0}},
    {"ACI-2014_Eq5_3_1_d_b", {1.2, 1, 0, 0.5, 1, 0, 0}},    {"ACI-2014_Eq5_3_1_d_c", {1.2, 1, 0, 0, 1, 0, 0.5}},
    {"ACI-2014_Eq5_3_1_d_d", {1.2, 1, 0.5, 0, -1, 0, 0}},   {"ACI-2014_Eq5_3_1_d_e", {1.2, 1, 0, 0.5, -1, 0, 0}},
    {"ACI-2014_Eq5_3_1_d_f", {1.2, 1, 0, 0, -1, 0, 0.5}},   {"ACI-2014_Eq5_3_1_e_a", {1.2, 1, 0, 0.2, 0, 1, 0}},
    {"ACI-2014_Eq5_3_1_e_b", {1.2, 1, 0, 0.2, 0, -1, 0}},   {"ACI-2014_Eq5_3_1_f_a", {0.9, 0, 0, 0, 1, 0, 0}},
    {"ACI-2014_Eq5_3_1_f_b", {0.9, 0, 0, 0, -1, 0, 0}},     {"ACI-2014_Eq5_3_1_g_a", {0.9, 0, 0, 0, 0, 1, 0}},
    {"ACI-2014_Eq5_3_1_g_b", {0.9, 0, 0, 0, 0, -1, 0}},
};
// The same rows as kAci2014 with each wind factor multiplied by 1.6, so 0.5 becomes 0.8 and 1
// becomes 1.6; the other factors are equal. A change to a factor other than wind concerns both
// tables.
const kyStdComb kAci2014ServiceW[] = {
    {"ACI-2014ServiceW_Eq5_3_1_a", {1.4, 0, 0, 0, 0, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_b_a", {1.2, 1.6, 0.5, 0, 0, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_b_b", {1.2, 1.6, 0, 0.5, 0, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_b_c", {1.2, 1.6, 0, 0, 0, 0, 0.5}},
    {"ACI-2014ServiceW_Eq5_3_1_c_a", {1.2, 1, 1.6, 0, 0, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_b", {1.2, 1, 0, 1.6, 0, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_c", {1.2, 1, 0, 0, 0, 0, 1.6}},
    {"ACI-2014ServiceW_Eq5_3_1_c_d", {1.2, 0, 1.6, 0, 0.8, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_e", {1.2, 0, 0, 1.6, 0.8, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_f", {1.2, 0, 0, 0, 0.8, 0, 1.6}},
    {"ACI-2014ServiceW_Eq5_3_1_c_g", {1.2, 0, 1.6, 0, -0.8, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_h", {1.2, 0, 0, 1.6, -0.8, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_c_i", {1.2, 0, 0, 0, -0.8, 0, 1.6}},
    {"ACI-2014ServiceW_Eq5_3_1_d_a", {1.2, 1, 0.5, 0, 1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_d_b", {1.2, 1, 0, 0.5, 1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_d_c", {1.2, 1, 0, 0, 1.6, 0, 0.5}},
    {"ACI-2014ServiceW_Eq5_3_1_d_d", {1.2, 1, 0.5, 0, -1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_d_e", {1.2, 1, 0, 0.5, -1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_d_f", {1.2, 1, 0, 0, -1.6, 0, 0.5}},
    {"ACI-2014ServiceW_Eq5_3_1_e_a", {1.2, 1, 0, 0.2, 0, 1, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_e_b", {1.2, 1, 0, 0.2, 0, -1, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_f_a", {0.9, 0, 0, 0, 1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_f_b", {0.9, 0, 0, 0, -1.6, 0, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_g_a", {0.9, 0, 0, 0, 0, 1, 0}},
    {"ACI-2014ServiceW_Eq5_3_1_g_b", {0.9, 0, 0, 0, 0, -1, 0}},
};
// Row for row the factors of kAci2014ServiceW. The labels differ, so the two sets have different
// prefixes and can stand in one model together.
const kyStdComb kAci2002[] = {
    {"ACI-2002_2008_Eq9-1", {1.4, 0, 0, 0, 0, 0, 0}},       {"ACI-2002_2008_Eq9-2a", {1.2, 1.6, 0.5, 0, 0, 0, 0}},
    {"ACI-2002_2008_Eq9-2b", {1.2, 1.6, 0, 0.5, 0, 0, 0}},  {"ACI-2002_2008_Eq9-2c", {1.2, 1.6, 0, 0, 0, 0, 0.5}},
    {"ACI-2002_2008_Eq9-3a", {1.2, 1, 1.6, 0, 0, 0, 0}},    {"ACI-2002_2008_Eq9-3b", {1.2, 1, 0, 1.6, 0, 0, 0}},
    {"ACI-2002_2008_Eq9-3c", {1.2, 1, 0, 0, 0, 0, 1.6}},    {"ACI-2002_2008_Eq9-3d", {1.2, 0, 1.6, 0, 0.8, 0, 0}},
    {"ACI-2002_2008_Eq9-3e", {1.2, 0, 0, 1.6, 0.8, 0, 0}},  {"ACI-2002_2008_Eq9-3f", {1.2, 0, 0, 0, 0.8, 0, 1.6}},
    {"ACI-2002_2008_Eq9-3g", {1.2, 0, 1.6, 0, -0.8, 0, 0}}, {"ACI-2002_2008_Eq9-3h", {1.2, 0, 0, 1.6, -0.8, 0, 0}},
    {"ACI-2002_2008_Eq9-3i", {1.2, 0, 0, 0, -0.8, 0, 1.6}}, {"ACI-2002_2008_Eq9-4a", {1.2, 1, 0.5, 0, 1.6, 0, 0}},
    {"ACI-2002_2008_Eq9-4b", {1.2, 1, 0, 0.5, 1.6, 0, 0}},  {"ACI-2002_2008_Eq9-4c", {1.2, 1, 0, 0, 1.6, 0, 0.5}},
    {"ACI-2002_2008_Eq9-4d", {1.2, 1, 0.5, 0, -1.6, 0, 0}}, {"ACI-2002_2008_Eq9-4e", {1.2, 1, 0, 0.5, -1.6, 0, 0}},
    {"ACI-2002_2008_Eq9-4f", {1.2, 1, 0, 0, -1.6, 0, 0.5}}, {"ACI-2002_2008_Eq9-5a", {1.2, 1, 0, 0.2, 0, 1, 0}},
    {"ACI-2002_2008_Eq9-5b", {1.2, 1, 0, 0.2, 0, -1, 0}},   {"ACI-2002_2008_Eq9-6a", {0.9, 0, 0, 0, 1.6, 0, 0}},
    {"ACI-2002_2008_Eq9-6b", {0.9, 0, 0, 0, -1.6, 0, 0}},   {"ACI-2002_2008_Eq9-7a", {0.9, 0, 0, 0, 0, 1, 0}},
    {"ACI-2002_2008_Eq9-7b", {0.9, 0, 0, 0, 0, -1, 0}},
};
// The combined rows are 0.75 of the basic factors: 0.75 x 1.4 = 1.05 for dead and 0.75 x 1.7 =
// 1.275 for live and wind. Earthquake is 1.1 times wind: 1.275 x 1.1 = 1.4025 and 1.3 x 1.1 =
// 1.43. The columns Lr, S and R are zero throughout, so cases of those types enter no combination
// of this table.
const kyStdComb kAci1999[] = {
    {"ACI-1999_Eq9-1", {1.4, 1.7, 0, 0, 0, 0, 0}},           {"ACI-1999_Eq9-2a", {1.05, 1.275, 0, 0, 1.275, 0, 0}},
    {"ACI-1999_Eq9-2b", {1.05, 1.275, 0, 0, -1.275, 0, 0}},  {"ACI-1999_Eq9-2c", {1.05, 1.275, 0, 0, 0, 1.4025, 0}},
    {"ACI-1999_Eq9-2d", {1.05, 1.275, 0, 0, 0, -1.4025, 0}}, {"ACI-1999_Eq9-3a", {0.9, 0, 0, 0, 1.3, 0, 0}},
    {"ACI-1999_Eq9-3b", {0.9, 0, 0, 0, -1.3, 0, 0}},         {"ACI-1999_Eq9-3c", {0.9, 0, 0, 0, 0, 1.43, 0}},
    {"ACI-1999_Eq9-3d", {0.9, 0, 0, 0, 0, -1.43, 0}},
};
const kyStdComb kAiscLrfd93[] = {
    {"AISC-LRFD93_A4-1", {1.4, 0, 0, 0, 0, 0, 0}},         {"AISC-LRFD93_A4-2a", {1.2, 1.6, 0.5, 0, 0, 0, 0}},
    {"AISC-LRFD93_A4-2b", {1.2, 1.6, 0, 0.5, 0, 0, 0}},    {"AISC-LRFD93_A4-2c", {1.2, 1.6, 0, 0, 0, 0, 0.5}},
    {"AISC-LRFD93_A4-3a", {1.2, 0.5, 1.6, 0, 0, 0, 0}},    {"AISC-LRFD93_A4-3b", {1.2, 0.5, 0, 1.6, 0, 0, 0}},
    {"AISC-LRFD93_A4-3c", {1.2, 0.5, 0, 0, 0, 0, 1.6}},    {"AISC-LRFD93_A4-3d", {1.2, 0, 1.6, 0, 0.8, 0, 0}},
    {"AISC-LRFD93_A4-3e", {1.2, 0, 0, 1.6, 0.8, 0, 0}},    {"AISC-LRFD93_A4-3f", {1.2, 0, 0, 0, 0.8, 0, 1.6}},
    {"AISC-LRFD93_A4-3g", {1.2, 0, 1.6, 0, -0.8, 0, 0}},   {"AISC-LRFD93_A4-3h", {1.2, 0, 0, 1.6, -0.8, 0, 0}},
    {"AISC-LRFD93_A4-3i", {1.2, 0, 0, 0, -0.8, 0, 1.6}},   {"AISC-LRFD93_A4-4a", {1.2, 0.5, 0.5, 0, 1.3, 0, 0}},
    {"AISC-LRFD93_A4-4b", {1.2, 0.5, 0, 0.5, 1.3, 0, 0}},  {"AISC-LRFD93_A4-4c", {1.2, 0.5, 0, 0, 1.3, 0, 0.5}},
    {"AISC-LRFD93_A4-4d", {1.2, 0.5, 0.5, 0, -1.3, 0, 0}}, {"AISC-LRFD93_A4-4e", {1.2, 0.5, 0, 0.5, -1.3, 0, 0}},
    {"AISC-LRFD93_A4-4f", {1.2, 0.5, 0, 0, -1.3, 0, 0.5}}, {"AISC-LRFD93_A4-5a", {1.2, 0.5, 0, 0.2, 0, 1, 0}},
    {"AISC-LRFD93_A4-5b", {1.2, 0.5, 0, 0.2, 0, -1, 0}},   {"AISC-LRFD93_A4-6a", {0.9, 0, 0, 0, 1.3, 0, 0}},
    {"AISC-LRFD93_A4-6b", {0.9, 0, 0, 0, -1.3, 0, 0}},     {"AISC-LRFD93_A4-7a", {0.9, 0, 0, 0, 0, 1, 0}},
    {"AISC-LRFD93_A4-7b", {0.9, 0, 0, 0, 0, -1, 0}},
};
// Unfactored sums: a load is in with 1 or -1, or left out. Roof live, snow and rain act together
// in one row here, where the other tables with these loads take them one at a time.
const kyStdComb kAiscAsd89[] = {
    {"AISC-ASD89_A4-1a", {1, 0, 0, 0, 0, 0, 0}}, {"AISC-ASD89_A4-1b", {1, 1, 1, 1, 0, 0, 1}},
    {"AISC-ASD89_A4-1c", {1, 0, 0, 0, 1, 0, 0}}, {"AISC-ASD89_A4-1d", {1, 0, 0, 0, -1, 0, 0}},
    {"AISC-ASD89_A4-1e", {1, 1, 1, 1, 1, 0, 1}}, {"AISC-ASD89_A4-1f", {1, 1, 1, 1, -1, 0, 1}},
    {"AISC-ASD89_A4-1g", {1, 0, 0, 0, 0, 1, 0}}, {"AISC-ASD89_A4-1h", {1, 0, 0, 0, 0, -1, 0}},
    {"AISC-ASD89_A4-1i", {1, 1, 1, 1, 0, 1, 1}}, {"AISC-ASD89_A4-1j", {1, 1, 1, 1, 0, -1, 1}},
};

// Deduces the row count from the array type, so a row added to a table is counted without further
// edits. It has to be applied to the array itself, as a pointer no longer knows its length.
template <std::size_t N> constexpr int Count(const kyStdComb (&)[N])
{
    return static_cast<int>(N);
}

// The index is the code number held by the picker, and StdCombExistsMessage tests for 5, 6 and 7,
// so new tables belong at the end. The prefix must begin each row name of its table, or a repeated
// run would go unnoticed. The underscore in "IBC-2015_" and "ACI-2014_" keeps those checks from
// matching the labels of the ASD and ServiceW tables.
const kyStdCombTable kTables[kStdCombCodes] = {
    {"IBC-2015 LRFD", "IBC-2015_", kIbc2015Lrfd, Count(kIbc2015Lrfd)},
    {"IBC-2015 ASD", "IBC-2015ASD", kIbc2015Asd, Count(kIbc2015Asd)},
    {"ACI 318-11/14", "ACI-2014_", kAci2014, Count(kAci2014)},
    {"ACI 318-11/14 (Service Wind)", "ACI-2014ServiceW", kAci2014ServiceW, Count(kAci2014ServiceW)},
    {"ACI 318-02/05/08", "ACI-2002_2008", kAci2002, Count(kAci2002)},
    {"ACI 318-1999", "ACI-1999", kAci1999, Count(kAci1999)},
    {"AISC-LRFD93", "AISC-LRFD93", kAiscLrfd93, Count(kAiscLrfd93)},
    {"AISC-ASD89", "AISC-ASD89", kAiscAsd89, Count(kAiscAsd89)},
};

// The length test comes first, so a text shorter than the prefix is a plain mismatch. The view
// avoids copying the label for each comparison.
bool BeginsNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

} // namespace

// A code out of range gives the first table instead of failing. The reference is to constant data
// and stays valid for the whole run.
const kyStdCombTable& StdCombTable(int code)
{
    return kTables[code >= 0 && code < kStdCombCodes ? code : 0];
}

// Gives for example "ACI-1999_Eq9-2b:  1.05D + 1.275L - 1.275W"; zero factors are left out.
std::string StdCombLine(const kyStdComb& row)
{
    std::string expr;
    for (int j = 0; j < 7; ++j) {
        const double f = row.factors[j];
        if (f == 0.0)
            continue;
        // The sign goes into the separator, which is why the factor is printed as an absolute
        // value. The first term gets no sign; this works because the dead load factor comes first
        // and is positive in each row of the tables.
        if (!expr.empty())
            expr += f > 0 ? " + " : " - ";
        expr += kyFormat("%g%s", std::fabs(f), kTypes[j].code);
    }
    return std::string(row.name) + ":  " + expr;
}

// Appends to `items` without clearing it, so calls for several load types add up in one
// combination. Each case of the type gets the full factor: with live cases L1 and L2 and 1.6, both
// are added at 1.6. A case is added once even if more than one name matches.
void GetCombItemByLoadType(const std::vector<kyLoadCase>& cases, std::vector<kyLoadCombItem>& items, double factor,
                           const char* name1, const char* name2, const char* name3)
{
    for (const kyLoadCase& c : cases)
        if (EqualNoCase(c.type, name1) || EqualNoCase(c.type, name2) || EqualNoCase(c.type, name3))
            items.emplace_back(c.label, factor);
}

// Returns false only when a label with the table's prefix exists, and then `combs` is unchanged.
// True does not promise that something was added: with no row selected, or no case of a fitting
// type, the list stays as it was.
bool GenerateStandardCombinations(const std::vector<kyLoadCase>& cases, std::vector<kyLoadComb>& combs,
                                  const kyStdCombTable& table, const std::vector<int>& selected, int pdelta)
{
    const std::string prefix = table.prefix;
    // The whole list is searched before the first row is added; afterwards the new labels
    // themselves would match.
    for (const kyLoadComb& c : combs)
        if (BeginsNoCase(c.label, prefix))
            return false;
    // "AISC" does not begin with "ACI", so at most one of the two holds; for the IBC tables
    // neither does and the design flags keep their defaults.
    const bool concrete = BeginsNoCase(prefix, "ACI");
    const bool steel = BeginsNoCase(prefix, "AISC");
    // The second bound lets `selected` be shorter than the table; rows beyond its end count as not
    // selected.
    for (int i = 0; i < table.count && i < static_cast<int>(selected.size()); ++i) {
        if (!selected[i])
            continue;
        const kyStdComb& row = table.rows[i];
        kyLoadComb comb;
        if (pdelta)
            comb.pDelta = 1;
        if (concrete) {
            comb.concreteDesign = 1;
            // Column 0 is the dead load, so the sustained load factor follows the row: 1.2 for a
            // row of 1.2D + 1.6L, 0.9 for one of 0.9D + 1W.
            comb.sustainedLoadFactor = row.factors[0];
            comb.responseSpectrumFactor = 0.0;
        }
        if (steel)
            comb.steelDesign = 1;
        // A load type without a case in the model just drops out of the row: 1.2D + 1.6L + 0.5Lr
        // becomes 1.2D + 1.6L when there is no roof live case. Items are ordered by load type
        // first, then as the cases are listed.
        for (int j = 0; j < 7; ++j)
            if (row.factors[j] != 0.0)
                GetCombItemByLoadType(cases, comb.items, row.factors[j], kTypes[j].name, kTypes[j].code,
                                      kTypes[j].gridText);
        // A row none of whose load types occur in the model would give an empty combination, so it
        // is skipped although it was selected.
        if (comb.items.empty())
            continue;
        // The label must keep the row's prefix, since the check at the top finds an earlier run by
        // it.
        comb.label = cut_text(row.name, kLabelChars);
        combs.push_back(std::move(comb));
    }
    return true;
}

// The numbers are indices into kTables. The names end in a space because the format puts "load"
// directly after them; the other codes leave the name out and the sentence still reads correctly.
std::string StdCombExistsMessage(int code)
{
    const char* what = "";
    if (code == 5)
        what = "ACI 1999 ";
    else if (code == 6)
        what = "AISC-LRFD93 ";
    else if (code == 7)
        what = "AISC-ASD89 ";
    return kyFormat("Please rename or delete the existing standard %sload combinations before running this command.",
                    what);
}

// Makes the flags and the text lines match the table of the current code, one of each per row, and
// drops the previous selection. Without this call after a change of m_nCode, old flags would be
// applied to the rows of another table.
void kyStdComboPicker::ResetCheckList()
{
    const kyStdCombTable& t = StdCombTable(m_nCode);
    m_vecSelected.assign(t.count, 0);
    m_Lines.clear();
    for (int i = 0; i < t.count; ++i)
        m_Lines.push_back(StdCombLine(t.rows[i]));
}

// Keeps the number of flags, as ClearAll does; before the first ResetCheckList there may be none
// to set.
void kyStdComboPicker::SelectAll()
{
    m_vecSelected.assign(m_vecSelected.size(), 1);
}

void kyStdComboPicker::ClearAll()
{
    m_vecSelected.assign(m_vecSelected.size(), 0);
}

// The message can name the cause without asking, because existing labels are the one reason for
// which the generation returns false. In that case the combinations are as they were and the user
// can rename or delete the old ones and try again.
bool GenerateFromPicker(kyDialogPort& port, const kyStdComboPicker& picker, const std::vector<kyLoadCase>& cases,
                        std::vector<kyLoadComb>& combs)
{
    if (GenerateStandardCombinations(cases, combs, StdCombTable(picker.m_nCode), picker.m_vecSelected,
                                     picker.m_bPDelta))
        return true;
    port.Message(StdCombExistsMessage(picker.m_nCode), kyMB_OK, kyMB_ICONWARNING);
    return false;
}
