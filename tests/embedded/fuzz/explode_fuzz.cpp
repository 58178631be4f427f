// libFuzzer target: Explode on arbitrary blobs must stay inside its buffers and agree with the
// plain reference decoder.
#include <cstdio>
#include <cstdlib>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = ExplodeOneInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "explode_fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
