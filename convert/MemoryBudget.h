// The bound on what a run holds at once: the pictures' bytes in flight and the decoder's memory
// for the ones being inspected.
#pragma once

// Room for a pool of threads each inspecting a 12-megapixel progressive photo (36 MiB of
// coefficients) beside a few dozen files waiting for the writer, and well inside what a 32-bit
// process can count on.
constexpr unsigned long long kMemoryBudget = 256ull << 20;

// Whether a reservation of amount may be made now, with inFlight held in all, heldByCaller of it by
// the one asking. A reservation larger than the budget is made when the caller holds all there is:
// that picture then runs alone.
inline bool MayReserve(unsigned long long inFlight, unsigned long long heldByCaller, unsigned long long amount,
                       unsigned long long budget)
{
    return inFlight + amount <= budget || inFlight == heldByCaller;
}
