#pragma once
// Numbers as the game writes them: ints in plain decimal, floats in their shortest
// round-trip form ("3600", "1.5"), vectors as "(1.00, 2.50, 0.00)".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::text {

std::string fromInt(long long v);
std::string fromFloat(float v);
std::string fromVec3(Vec3 v);

// Whole text as a decimal int (an optional sign, digits, nothing else); nullopt otherwise.
std::optional<int> parseInt(std::string_view s);
// Whole text as a float ("1.5", "-2", "3e2"), surrounding blanks allowed.
std::optional<float> parseFloat(std::string_view s);

std::vector<std::string> split(std::string_view s, char sep);
std::string trim(std::string_view s);

}  // namespace engine::text
