// The DM manager: tagged, typed, guard-banded and shareable blocks, and the leak report at exit.
#ifndef TAVO_RESOURCE_DM_H
#define TAVO_RESOURCE_DM_H

#include <cstdint>

#include "command.h"

// Type codes: what RESET writes into each element.
enum DmType {
    DM_TYPE_INT64 = 1,
    DM_TYPE_CHAR = 2,
    DM_TYPE_INT32 = 3,
    DM_TYPE_DOUBLE = 4,
    DM_TYPE_LONG_DOUBLE = 5,
    DM_TYPE_INT16 = 6,
    DM_TYPE_FLOAT = 7,
    DM_TYPE_COUNTER = 8,
    DM_TYPE_GENERIC = 9
};

constexpr int DM_MAX = 256;

// One entry of the table. A free record has data NULL, bytes, elements and
// shares 0 and the tag "__dm_free__".
struct DmRecord {
    void* data;              // user area, 64 bytes into the allocation
    std::int64_t bytes;      // user area size, guard bands excluded
    std::int64_t elements;
    std::int32_t shares;     // owners of the block
    std::int32_t type;       // DmType code given at ALLOCATE
    char tag[128];           // compacted tag, at most 126 characters
};

// One entry point: QUERY (8), ALLOCATE (11), FREE (12), RESET (14) on the block
// whose address the caller keeps in *pointer_address. ALLOCATE and RESET give
// the element count, FREE 0, QUERY the count or 0 for no live block. Every
// error reports under "(dynamic memory manager for tag)" and ends the run.
std::int64_t dm_resources_manager(int command, void* pointer_address, std::int64_t elements,
                                  std::int32_t element_size, int type, const char* tag);

// The end handler registered by the first call: reports blocks never freed.
void _dm_resources_manager_atexit();

// Read-only views of the manager's state: the record at index (NULL outside
// the records taken so far), the number of records ever taken, and the bytes
// of all live blocks.
const DmRecord* dm_record_at(int index);
int dm_records_taken();
std::int64_t dm_bytes_live();

#endif
