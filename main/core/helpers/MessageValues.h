#pragma once
// Values quoted in messages. A message box cuts a long line at its right edge, so a value taken
// from a file or typed by a user is shortened in its middle before it is quoted: its start and its
// end (where an exponent or a unit sits) both stay visible. File names and paths are not values:
// they are quoted whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace Tavo {

// Characters of a value that one line of a message box on a laptop screen still shows with the
// words around it.
constexpr std::size_t MessageValueLimit = 40;

// AText when it has at most ALimit characters (UTF-8); otherwise its first and last characters
// with "..." between, ALimit characters in all, cut only between characters. ALimit below 5 counts
// as 5, so that a start and an end always remain.
std::string ShortenedForMessage(std::string_view AText, std::size_t ALimit = MessageValueLimit);

} // namespace Tavo
