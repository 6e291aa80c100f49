#pragma once
// Lists of numbers typed as one text separated by "|" (for example the depths of the depth test),
// each number with a point or a comma as decimal separator.
#include <string_view>
#include <vector>

namespace Tavo {

// The numbers of the text: blanks at both ends are ignored; an empty text is an empty list with
// AOk true; an empty part counts as 0 ("1||2" is 1, 0, 2). At the first part that is no number the
// parse stops with AOk false and the numbers before it.
std::vector<double> ParseNumberList(std::string_view AText, bool& AOk);

} // namespace Tavo
