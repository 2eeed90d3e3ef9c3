#include "public/Random.h"

#include <cstdlib>
#include <ctime>

void InitRand()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int Rand(int min, int max)
{
    if (max < min)
        return min;
    // 64-bit: the width of a range from a large negative to a large
    // positive bound does not fit an int.
    const long long range = static_cast<long long>(max) - min + 1;
    // Windows' generator gives 0 to 32767; others that give more are cut
    // to the same range.
    const int value = std::rand() & 0x7FFF;
    return static_cast<int>(value % range + min);
}
