// SPDX-License-Identifier: MIT
#pragma once

namespace vt::Colour {
// Numbers of the sixteen-colour text-mode palette; those from 8 up are the bright ones.
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int LightGrey = 7;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightMagenta = 13;
constexpr int Yellow = 14;
}  // namespace vt::Colour
