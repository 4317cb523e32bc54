// What a job's PDF comes to at least, from its pictures' sizes on disk: a job past what one PDF can
// hold is refused before anything is written.
#pragma once
#include <atomic>
#include <string>
#include <vector>

// Each picture's bytes and its page's objects. A picture that cannot be found counts nothing here:
// the run refuses it when its turn comes. False when stop was set first.
bool EstimatePdfBytes(const std::vector<std::string>& paths, const std::atomic<bool>& stop,
                      unsigned long long* bytes);
