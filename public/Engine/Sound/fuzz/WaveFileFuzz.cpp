// Any bytes as a WAV file: the layout reader stays inside them, and what
// it accepts lies inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Sound/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::WaveLayout layout{};
    if (engine::ParseWave(data, size, layout) && layout.dataOffset + layout.dataSize > size)
        std::abort();
    return 0;
}
