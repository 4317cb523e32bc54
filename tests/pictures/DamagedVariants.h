// Damaged variants of a file for fuzzing a reader: a few bytes changed at random, now and then cut.
#pragma once
#include <string>
#include <vector>

// rounds variants of each seed, the same ones on every run.
std::vector<std::string> DamagedVariants(const std::vector<std::string>& seeds, int rounds);
