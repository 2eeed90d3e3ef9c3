// The random numbers that game clients draw: the runtime library's
// generator, seeded from the clock.
#pragma once

#include "Engine/EngineApi.h"

extern "C" {
// Seeds the generator with the current calendar time in seconds.
ENGINE_API void InitRand();
// rand() % (max - min + 1) + min: within [min, max] (only the first 32768
// values of a wider range can come out); min when max < min.
ENGINE_API int Rand(int min, int max);
}
