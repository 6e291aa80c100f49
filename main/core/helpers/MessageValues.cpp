#include "main/core/helpers/MessageValues.h"

#include <algorithm>

namespace Tavo {

namespace {

// A byte that continues a UTF-8 character. Bytes of a text that is not UTF-8 are counted as
// characters of their own unless they look like continuations, so no valid character is split.
bool IsContinuation(char AByte) { return (static_cast<unsigned char>(AByte) & 0xC0) == 0x80; }

} // namespace

std::string ShortenedForMessage(std::string_view AText, std::size_t ALimit) {
    constexpr std::string_view Gap = "...";
    const std::size_t limit = std::max<std::size_t>(ALimit, Gap.size() + 2);
    std::size_t characters = 0;
    for (const char c : AText)
        if (!IsContinuation(c) && ++characters > limit) break;
    if (characters <= limit) return std::string(AText);

    const std::size_t kept = limit - Gap.size();
    const std::size_t headCharacters = (kept + 1) / 2, tailCharacters = kept / 2;
    // The head ends before the first byte of character headCharacters + 1.
    std::size_t head = 0;
    for (std::size_t seen = 0; head < AText.size(); ++head)
        if (!IsContinuation(AText[head]) && seen++ == headCharacters) break;
    // The tail starts at the first byte of the tailCharacters-th character from the end.
    std::size_t tail = AText.size();
    for (std::size_t seen = 0; tail > head && seen < tailCharacters;)
        if (!IsContinuation(AText[--tail])) ++seen;
    std::string out;
    out.reserve(head + Gap.size() + AText.size() - tail);
    out.append(AText.substr(0, head)).append(Gap).append(AText.substr(tail));
    return out;
}

} // namespace Tavo
