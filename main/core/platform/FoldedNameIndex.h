#pragma once
// Positions of names in a list, found without regard to case (in the sense of FoldCase). The index
// keeps positions only; the list holds the names, so copying both together keeps them matched.
#include "main/core/platform/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Tavo {

class FoldedNameIndex {
public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    // The position of AName (whose FoldedHash is AHash), or NotFound; ANameAt(position) gives the
    // name the list holds at a position.
    template <typename NameAt>
    std::size_t Find(std::string_view AName, std::uint64_t AHash, NameAt&& ANameAt) const {
        if (FSlots.empty()) return NotFound;
        return Position(FSlots[Search(AName, AHash, ANameAt)]);
    }
    template <typename NameAt>
    std::size_t Find(std::string_view AName, NameAt&& ANameAt) const {
        return Find(AName, FoldedHash(AName), ANameAt);
    }
    // Records the name of hash AHash at APosition; the caller made sure the name is not there yet.
    void Add(std::uint64_t AHash, std::size_t APosition);
    // Records AName (hash AHash) at APosition unless it is there already: NotFound when recorded,
    // else the position it has. One search where Find and Add would make two.
    template <typename NameAt>
    std::size_t AddIfNew(std::string_view AName, std::uint64_t AHash, std::size_t APosition, NameAt&& ANameAt) {
        MakeRoomForOne();
        Slot& slot = FSlots[Search(AName, AHash, ANameAt)];
        if (slot.Position != 0) return Position(slot);
        slot = Slot{static_cast<std::uint32_t>(APosition + 1), Tag(AHash)};
        Record(AHash, APosition);
        return NotFound;
    }
    // Makes room for ACount names without growing the table on the way.
    void Reserve(std::size_t ACount);
    void Clear();

private:
    struct Slot {
        std::uint32_t Position = 0; // position + 1; 0 marks an empty slot
        std::uint32_t Tag = 0;      // high half of the hash, to pass over most other names at once
    };
    // The first slot to try: every bit of the hash mixed into the low ones the table uses.
    static std::size_t Home(std::uint64_t AHash) {
        AHash ^= AHash >> 33;
        AHash *= 0xFF51AFD7ED558CCDULL;
        AHash ^= AHash >> 33;
        AHash *= 0xC4CEB9FE1A85EC53ULL;
        return static_cast<std::size_t>(AHash ^ (AHash >> 33));
    }
    static std::uint32_t Tag(std::uint64_t AHash) { return static_cast<std::uint32_t>(AHash >> 32); }
    static std::size_t Position(const Slot& ASlot) { return ASlot.Position == 0 ? NotFound : ASlot.Position - 1; }
    // The slot that holds AName, else the empty slot where it would go (the table has slots).
    template <typename NameAt>
    std::size_t Search(std::string_view AName, std::uint64_t AHash, NameAt& ANameAt) const {
        const std::size_t mask = FSlots.size() - 1;
        const auto tag = Tag(AHash);
        std::size_t i = Home(AHash) & mask;
        for (; FSlots[i].Position != 0; i = (i + 1) & mask)
            if (FSlots[i].Tag == tag && SameText(ANameAt(FSlots[i].Position - 1), AName)) break;
        return i;
    }
    void Place(const Slot& ASlot, std::uint64_t AHash);
    // Keeps AHash for growing the table, and counts the name.
    void Record(std::uint64_t AHash, std::size_t APosition);
    // At most half the slots taken after one more name, so that a search meets an empty slot soon.
    void MakeRoomForOne() {
        if (2 * (FCount + 1) > FSlots.size()) Rehash(FSlots.empty() ? 16 : 2 * FSlots.size());
    }
    void Rehash(std::size_t ASlots);

    std::vector<Slot> FSlots;
    std::vector<std::uint64_t> FHashes; // by position, for growing the table
    std::size_t FCount = 0;
};

} // namespace Tavo
