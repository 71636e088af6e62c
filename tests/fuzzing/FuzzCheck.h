// Checks shared by the fuzz targets. A broken promise prints what was broken
// and aborts, which the fuzzer records as a crash with the input that did it,
// and which fails the replay of a corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// For the target's own checks over every pixel of a picture: they need no
// coverage feedback, read nothing but the picture's rows, and would slow the
// fuzzer down a good deal if instrumented.
#if defined(__clang__)
#define FUZZ_UNINSTRUMENTED __attribute__((no_sanitize("coverage", "address")))
#else
#define FUZZ_UNINSTRUMENTED
#endif

namespace fuzzing {

[[noreturn]] inline void Broken(const char* what, std::string_view detail) {
    std::fprintf(stderr, "broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Require(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) Broken(what, detail);
}

inline bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (text == t) return true;
    return false;
}

} // namespace fuzzing
