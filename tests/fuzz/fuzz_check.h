#pragma once
// Both the libFuzzer build and the corpus replay report a broken invariant
// the same way: a message on stderr and abort(), which libFuzzer keeps as a crash.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, message)                                                        \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, message, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size);
