/*
 * A hash table with open addressing and linear probing. Each slot holds a list position plus one,
 * and a tag taken from the hash. Hashes are also kept by position in FHashes, so Rehash can place
 * the slots again without asking the list for names. Add makes room first, then places the slot,
 * then records the hash and the count.
 */
#include "main/core/platform/FoldedNameIndex.h"

namespace Tavo {

void FoldedNameIndex::Add(std::uint64_t AHash, std::size_t APosition) {
    MakeRoomForOne();
    Place(Slot{static_cast<std::uint32_t>(APosition + 1), Tag(AHash)}, AHash);
    Record(AHash, APosition);
}

void FoldedNameIndex::Record(std::uint64_t AHash, std::size_t APosition) {
    if (APosition == FHashes.size())
        FHashes.push_back(AHash);
    else {
        // A position past the end leaves zero hashes in the gap until those positions are added.
        if (APosition > FHashes.size()) FHashes.resize(APosition + 1);
        FHashes[APosition] = AHash;
    }
    ++FCount;
}

void FoldedNameIndex::Reserve(std::size_t ACount) {
    if (ACount == 0) return;
    FHashes.reserve(ACount);
    std::size_t slots = FSlots.empty() ? 16 : FSlots.size();
    while (2 * ACount > slots) slots *= 2;
    if (slots > FSlots.size()) Rehash(slots);
}

void FoldedNameIndex::Rehash(std::size_t ASlots) {
    std::vector<Slot> old = std::move(FSlots);
    FSlots.assign(ASlots, Slot{});
    for (const Slot& slot : old)
        if (slot.Position != 0) Place(slot, FHashes[slot.Position - 1]);
}

void FoldedNameIndex::Place(const Slot& ASlot, std::uint64_t AHash) {
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = Home(AHash) & mask;
    while (FSlots[i].Position != 0) i = (i + 1) & mask;
    FSlots[i] = ASlot;
}

void FoldedNameIndex::Clear() {
    FSlots.clear();
    FHashes.clear();
    FCount = 0;
}

} // namespace Tavo
