#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under the fuzzer ends the run, naming the file and line that
// state it, so the input that broke it is kept.
inline void fuzzCheckAt(bool condition, const char* file, int line)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken at line %d of %s\n", line, file);
    std::abort();
}
#define check(condition) fuzzCheckAt((condition), __FILE__, __LINE__)
