// One libFuzzer program per target; VORUZE_FUZZ_TARGET names the function.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VORUZE_FUZZ_TARGET(data, size);
    return 0;
}
