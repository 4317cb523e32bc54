// Damaged variants of a file for fuzzing a reader.
#include "DamagedVariants.h"

#include <random>

// Copies each seed rounds times and writes random bytes at one to four places in each copy. Every
// seventh copy, from the first on, is also cut short, possibly to nothing.
std::vector<std::string> DamagedVariants(const std::vector<std::string>& seeds, int rounds)
{
    std::mt19937 random(22);
    std::vector<std::string> variants;
    for (const std::string& seed : seeds) {
        // An empty seed has no byte to change, and the remainders below would divide by 0.
        if (seed.empty())
            continue;
        for (int round = 0; round < rounds; ++round) {
            std::string file = seed;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                file[random() % file.size()] = static_cast<char>(random());
            if (round % 7 == 0)
                file.resize(random() % file.size());
            variants.push_back(file);
        }
    }
    return variants;
}
