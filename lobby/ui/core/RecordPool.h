// A pool for the thousands of small records that arrive and go together
// (a room's users): a few allocations of the heap instead of one a record,
// each block no larger than its size class.
// Memory is what such a list costs under Wine: the heap gives a closed
// room's memory back to the system, and touching new pages costs far more
// than filling them. No Win32 here.
#pragma once

#include <memory_resource>

class CRecordPool : public std::pmr::unsynchronized_pool_resource
{
public:
    static constexpr size_t kMaxBlocksPerChunk = 128;
    static constexpr size_t kLargestPooledBlock = 512;

    CRecordPool() : unsynchronized_pool_resource(Options()) {}

private:
    static std::pmr::pool_options Options()
    {
        std::pmr::pool_options options;
        options.max_blocks_per_chunk = kMaxBlocksPerChunk;
        options.largest_required_pool_block = kLargestPooledBlock;
        return options;
    }
};
