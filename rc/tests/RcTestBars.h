// The US bar sizes #3 to #11 (ASTM A615 nominal diameters and areas) and the sections the tests share.
#pragma once

#include "rc/kyBarDatabase.h"
#include "rc/kyConcreteSection.h"

inline kyBarDatabase UsBars()
{
    kyBarDatabase db;
    db.name = "US";
    db.bars = {{3, 0.375, 0.11}, {4, 0.5, 0.20},   {5, 0.625, 0.31}, {6, 0.75, 0.44}, {7, 0.875, 0.60},
               {8, 1.0, 0.79},   {9, 1.128, 1.00}, {10, 1.27, 1.27}, {11, 1.41, 1.56}};
    return db;
}

inline constexpr int kBar4 = 1;
inline constexpr int kBar8 = 5;

// 12 x 12 in, a #8 bar in each corner 2.5 in from both faces, f'c 4 ksi, fy 60 ksi.
inline kyConcreteSection Square12(int id = 1)
{
    kyConcreteSection s(id);
    s.name = "C" + std::to_string(id);
    s.shape = kRcRectangle;
    s.width = s.height = 12.0;
    s.cover = 2.5;
    s.fc = 4.0;
    s.fy = 60.0;
    s.barSize = kBar8;
    s.barCount = {2, 2, 0, 0};
    return s;
}
