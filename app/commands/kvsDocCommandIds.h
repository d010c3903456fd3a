// The commands that a locked model disables, and the one document command without a keyword.
#pragma once

#include <array>

// The show-only-selected toggle has no keyword and no menu item.
inline constexpr int ID_ToggleShowSelected = 33085;

// The editing commands: enabled exactly while the model is not locked. Ascending.
inline constexpr std::array<int, 96> kLockedCommandIds = {
    32777, 32778, 32795, 32796, 32815, 32822, 32825, 32830, 32832, 32834, 32835, 32836, 32838, 32843, 32845, 32846,
    32847, 32848, 32849, 32850, 32851, 32852, 32853, 32854, 32855, 32856, 32857, 32864, 32865, 32866, 32870, 32871,
    32887, 32898, 32924, 32928, 32929, 32930, 32931, 32935, 32936, 32963, 32967, 33064, 33076, 33079, 33081, 33112,
    33115, 33128, 33140, 33202, 33203, 33204, 33226, 33230, 33232, 33234, 33235, 33239, 33240, 33241, 33243, 33244,
    33264, 33268, 33278, 33285, 33296, 33297, 33301, 33302, 33319, 33326, 33327, 33331, 33333, 33334, 33335, 33336,
    33337, 33338, 33339, 33341, 33342, 33344, 33345, 33346, 33347, 33349, 33354, 33355, 33356, 33360, 57632, 57634};

// Whether a locked model disables the command.
bool IsDisabledWhileLocked(int id);
// The common rule of those commands: id and the lock flag give the enabling; true for every other id.
bool IsCommandEnabled(int id, bool locked);
