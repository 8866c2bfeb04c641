#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vp::fuzz {

// One scratch directory per run, in memory where the machine has it (fsync is free there).
inline const std::string& scratchDir() {
    // Never destroyed, so the clean-up at exit can still name it.
    static const std::string* dir = [] {
        std::string templ = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/vp-fuzz-XXXXXX");
        if (!::mkdtemp(templ.data())) std::abort();
        return new std::string(templ);
    }();
    static const bool cleanUp = std::atexit([] { std::filesystem::remove_all(*dir); }) == 0;
    (void)cleanUp;
    return *dir;
}

inline void writeInput(const std::string& name, const unsigned char* data, size_t size) {
    std::ofstream f(scratchDir() + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f) std::abort();
}

// A broken invariant is a crash, so libFuzzer keeps the input.
inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace vp::fuzz
