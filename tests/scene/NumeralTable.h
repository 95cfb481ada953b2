// The fourteen numerals as the clock face shows them, in the order they are added: text,
// position in scene units (x toward 3 o'clock, y toward 12 o'clock) and angle in degrees, which
// is both the numeral's roll and its wobble amplitude.
#pragma once

struct TNumeralRow {
  const char* text;
  float x, y, angle;
};

inline constexpr TNumeralRow kNumerals[14] = {
    {"1", 0.90f, 1.53f, 30},    {"2", 1.93f, 0.90f, -30},   {"3", 2.10f, 0.10f, 100},
    {"4", 1.63f, -0.85f, -25},  {"5", 1.10f, -1.88f, 25},   {"6", 0.10f, -1.95f, 35},
    {"7", -0.85f, -1.83f, -20}, {"8", -1.48f, -0.90f, 30},  {"9", -2.10f, -0.10f, 30},
    {"1", -1.78f, 1.10f, 80},   {"0", -1.63f, 0.80f, 30},   {"1", -1.10f, 1.83f, 15},
    {"1", -0.80f, 1.58f, -30},  {"12", 0.00f, 2.00f, -30},
};
