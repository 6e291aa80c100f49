#pragma once
// The greatest number of lines one inversion input may have, the one figure that every record on
// the way from the picks to the solution file holds: the radiation parameters that travel with a
// job keep one line per slot 1..191 of their 192 slots (slot 0 unused, a file format), so 191.
// Readers of inputs, the numerical core and their messages all use this figure.
namespace Tavo {

constexpr int MaxInputLines = 191;

} // namespace Tavo
