// The DM manager: tagged, typed, guard-banded and shareable blocks, and the leak report at exit.
#include "dm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "exit.h"
#include "fprintf.h"
#include "string.h"

namespace {

constexpr int guard_size = 64;           // bytes of 'a' before and of 'z' after the user area
constexpr int tag_buffer_size = 136;     // work buffer of the compacted tag
constexpr int stored_tag_length = 126;   // characters of the tag kept in a record
constexpr int usable_records = DM_MAX - 1;
constexpr std::size_t block_alignment = 16;  // the user area must hold long doubles
const char free_tag[] = "__dm_free__";

DmRecord dm_records[DM_MAX];
std::int32_t dm_record_count = 0;
std::int64_t dm_bytes_outstanding = 0;
std::int32_t dm_first_call = 1;

// A record is free only when both marks say so, so that a live block whose
// owner happens to use the reserved tag is never taken for a free record.
bool is_free(const DmRecord& record) {
    return record.data == nullptr && std::memcmp(record.tag, free_tag, sizeof free_tag) == 0;
}

void error_opener(const char* tag) {
    f1printf(stderr, "\nTAVO Run Time Error:        (dynamic memory manager for %s)\n", tag);
}

void warning_opener(const char* tag) {
    f1printf(stderr, "\nTAVO Run Time Warning:      (dynamic memory manager for %s)\n", tag);
}

void debug_hint() { f1printf(stderr, " Use  'debug DM'  to detail memory allocation.\n"); }

[[noreturn]] void stop_with_hint() {
    debug_hint();
    run_exit(1);
}

// The caller's pointer variable is of any object pointer type; it is read and
// written as raw pointer bytes.
void* read_pointer(const void* pointer_address) {
    void* value;
    std::memcpy(&value, pointer_address, sizeof value);
    return value;
}

void write_pointer(void* pointer_address, void* value) { std::memcpy(pointer_address, &value, sizeof value); }

// Index of the live record whose block starts at data, newest first; -1 if none.
int lookup(const void* data) {
    for (int i = dm_record_count - 1; i >= 0; --i)
        if (!is_free(dm_records[i]) && dm_records[i].data == data) return i;
    return -1;
}

constexpr int damage_underflow = 1;
constexpr int damage_overflow = 2;

int guard_damage(const void* data, std::int64_t bytes) {
    const unsigned char* user = static_cast<const unsigned char*>(data);
    int damage = 0;
    for (int i = 1; i <= guard_size; ++i)
        if (user[-i] != 'a') damage |= damage_underflow;
    for (int i = 0; i < guard_size; ++i)
        if (user[bytes + i] != 'z') damage |= damage_overflow;
    return damage;
}

// Reports damaged guard bands of a record's block; the operation goes on.
void guard_check(const DmRecord& record, bool as_warning, const char* operation, const char* tag) {
    int damage = guard_damage(record.data, record.bytes);
    if (damage == 0) return;
    if (as_warning)
        warning_opener(tag);
    else
        error_opener(tag);
    f1printf(stderr, "%s", operation);
    if (damage & damage_underflow) f1printf(stderr, " -> underflow!\n");
    if (damage & damage_overflow) f1printf(stderr, " ->  overflow!\n");
    f1printf(stderr, "\n");
    debug_hint();
    f1flush(stderr);
}

void release_record(DmRecord& record) {
    std::free(static_cast<unsigned char*>(record.data) - guard_size);
    dm_bytes_outstanding -= record.bytes;
    record.data = nullptr;
    record.bytes = 0;
    record.elements = 0;
    record.shares = 0;
    std::memcpy(record.tag, free_tag, sizeof free_tag);
}

// Bytes that RESET writes per element for a type code; 0 for codes it refuses.
int reset_width(int type) {
    switch (type) {
        case DM_TYPE_CHAR: return 1;
        case DM_TYPE_INT16: return 2;
        case DM_TYPE_INT32:
        case DM_TYPE_FLOAT: return 4;
        case DM_TYPE_INT64:
        case DM_TYPE_DOUBLE:
        case DM_TYPE_COUNTER: return 8;
        case DM_TYPE_LONG_DOUBLE: return 16;
        default: return 0;
    }
}

std::int64_t allocate(void* pointer_address, std::int64_t elements, std::int64_t request_bytes,
                      bool request_overflows, int type, const char* tag) {
    int found = lookup(read_pointer(pointer_address));
    if (found >= 0) {
        DmRecord& shared = dm_records[found];
        if (type != shared.type) {
            error_opener(tag);
            f1printf(stderr, " Memory sharing is not matching allocation data type:\n");
            f1printf(stderr, "   To be shared data type = %d\n", static_cast<int>(shared.type));
            f1printf(stderr, "   Shared request type    = %d\n\n", type);
            stop_with_hint();
        }
        if (elements != shared.elements) {
            error_opener(tag);
            f1printf(stderr, " Memory sharing is not matching respective allocation size:\n");
            f1printf(stderr, "   Allocated size      = %12lld elements\n", static_cast<long long>(shared.elements));
            f1printf(stderr, "   Shared request size = %12lld elements\n\n", static_cast<long long>(elements));
            stop_with_hint();
        }
        ++shared.shares;
        return elements;
    }

    // A request whose size is negative or does not fit with its guard bands
    // is refused like any allocation the system cannot satisfy.
    void* base = nullptr;
    bool representable = !request_overflows && request_bytes >= 0 &&
                         request_bytes <= std::numeric_limits<std::int64_t>::max() - 2 * guard_size;
    if (representable &&
        posix_memalign(&base, block_alignment, static_cast<std::size_t>(request_bytes) + 2 * guard_size) != 0)
        base = nullptr;
    if (!base) {
        error_opener(tag);
        f1printf(stderr, " Impossible to allocate new memory\n");
        f1printf(stderr, " Allocated size     = %9lld bytes\n", static_cast<long long>(dm_bytes_outstanding));
        f1printf(stderr, " Allocation request = %9lld bytes\n\n", static_cast<long long>(request_bytes));
        stop_with_hint();
    }
    unsigned char* user = static_cast<unsigned char*>(base) + guard_size;
    std::memset(base, 'a', guard_size);
    std::memset(user + request_bytes, 'z', guard_size);
    write_pointer(pointer_address, user);
    dm_bytes_outstanding += request_bytes;

    int index = 0;
    while (index < dm_record_count && !is_free(dm_records[index])) ++index;
    if (index == dm_record_count) {
        ++dm_record_count;
        if (dm_record_count > usable_records) {
            error_opener(tag);
            f1printf(stderr, " [%ld] Only %ld concurrent allocations may be processed\n",
                     static_cast<long>(dm_record_count), static_cast<long>(DM_MAX));
            f1printf(stderr, " Use 'directive DM_MAX nnn' to increase this number\n");
            run_exit(1);
        }
    }
    DmRecord& record = dm_records[index];
    record.data = user;
    record.bytes = request_bytes;
    record.elements = elements;
    record.shares = 1;
    record.type = type;
    std::size_t kept = std::strlen(tag);
    if (kept > stored_tag_length) kept = stored_tag_length;
    std::memcpy(record.tag, tag, kept);
    record.tag[kept] = 0;
    return elements;
}

// The guard test and the byte count use the block's own size: element count
// and type are checked, but a different element size in the request must not
// move the tested bands outside the block or skew the outstanding bytes.
std::int64_t release(void* pointer_address, std::int64_t elements, int type, const char* tag) {
    int found = lookup(read_pointer(pointer_address));
    if (found < 0) {
        error_opener(tag);
        f1printf(stderr, " The memory is already deallocated or was never allocated\n\n");
        stop_with_hint();
    }
    DmRecord& record = dm_records[found];
    if (type != record.type) {
        error_opener(tag);
        f1printf(stderr, " Memory deallocation is not matching allocation data type:\n");
        f1printf(stderr, "   Allocation data type      = %d\n", static_cast<int>(record.type));
        f1printf(stderr, "   Deallocation request type = %d\n\n", type);
        stop_with_hint();
    }
    if (elements != record.elements) {
        error_opener(tag);
        f1printf(stderr, " Memory deallocation is not matching allocation size:\n");
        f1printf(stderr, "   Allocated size       = %12lld elements\n", static_cast<long long>(record.elements));
        f1printf(stderr, "   Deallocation request = %12lld elements\n\n", static_cast<long long>(elements));
        stop_with_hint();
    }
    guard_check(record, false, " Memory leak has been detected before memory deallocation", tag);
    if (--record.shares <= 0) {
        release_record(record);
        write_pointer(pointer_address, nullptr);
    }
    return 0;
}

std::int64_t query(const void* pointer_address, int type, const char* tag) {
    int found = lookup(read_pointer(pointer_address));
    if (found < 0) return 0;
    const DmRecord& record = dm_records[found];
    if (type != record.type) {
        error_opener(tag);
        f1printf(stderr, " Memory query is not matching allocation data type:\n");
        f1printf(stderr, "   Allocated data type = %d\n", static_cast<int>(record.type));
        f1printf(stderr, "   Query request type  = %d\n\n", type);
        debug_hint();
    }
    guard_check(record, false, " Memory leak has been detected during memory query", tag);
    return record.elements;
}

// Zeroes what the type code's elements cover, but never past the block: a
// type code wider than the element size given at ALLOCATE stops at its end.
std::int64_t reset(const void* pointer_address, std::int64_t elements, int type, const char* tag) {
    int found = lookup(read_pointer(pointer_address));
    if (found < 0) {
        error_opener(tag);
        f1printf(stderr, " Memory is already deallocated or was never allocated, reset did not succeed\n\n");
        stop_with_hint();
    }
    const DmRecord& record = dm_records[found];
    if (type != record.type) {
        error_opener(tag);
        f1printf(stderr, " Memory reset is not matching allocation data type:\n");
        f1printf(stderr, "   To be reset data type = %d\n", static_cast<int>(record.type));
        f1printf(stderr, "   Reset request type    = %d\n\n", type);
        stop_with_hint();
    }
    if (elements != record.elements) {
        error_opener(tag);
        f1printf(stderr, " Memory reset is not matching respective allocation size:\n");
        f1printf(stderr, "   Allocated size     = %12lld elements\n", static_cast<long long>(record.elements));
        f1printf(stderr, "   Reset request size = %12lld elements\n\n", static_cast<long long>(elements));
        stop_with_hint();
    }
    int width = reset_width(type);
    if (width == 0) {
        error_opener(tag);
        if (type == DM_TYPE_GENERIC)
            f1printf(stderr, " No reset possible with generic type of data\n");
        else
            f1printf(stderr, " Unknown type of data\n");
        run_exit(1);
    }
    // The zero of every type code is the all-zero bit pattern.
    std::int64_t span = elements > record.bytes / width ? record.bytes : elements * width;
    std::memset(record.data, 0, static_cast<std::size_t>(span));
    guard_check(record, true, " Memory leak has been detected when resetting memory", tag);
    return elements;
}

}  // namespace

std::int64_t dm_resources_manager(int command, void* pointer_address, std::int64_t elements,
                                  std::int32_t element_size, int type, const char* tag) {
    // A tag longer than the work buffer is cut, never refused.
    char compacted[tag_buffer_size];
    std::size_t length = 0;
    if (tag)
        while (length < tag_buffer_size - 1 && tag[length]) ++length;
    if (length > 0) std::memcpy(compacted, tag, length);
    compacted[length] = 0;
    compact_spaces(compacted);

    if (dm_first_call) {
        dm_first_call = 0;
        dm_bytes_outstanding = 0;
        dm_record_count = 0;
        if (tavo_atexit(_dm_resources_manager_atexit) != 0) {
            error_opener(compacted);
            f1printf(stderr, " Registering '_dm_resources_manager_atexit()' did not succeed\n");
            run_exit(1);
        }
    }

    if (elements < 1 && command != QUERY) {
        error_opener(compacted);
        f1printf(stderr, " Invalid number of elements: <%lld> ?\n", static_cast<long long>(elements));
        run_exit(1);
    }

    // An overflowing product keeps the limit of its sign: it is only ever
    // printed as a refused request.
    std::int64_t request_bytes;
    bool request_overflows = __builtin_mul_overflow(elements, static_cast<std::int64_t>(element_size), &request_bytes);
    if (request_overflows)
        request_bytes = (elements < 0) != (element_size < 0) ? std::numeric_limits<std::int64_t>::min()
                                                              : std::numeric_limits<std::int64_t>::max();

    switch (command) {
        case ALLOCATE: return allocate(pointer_address, elements, request_bytes, request_overflows, type, compacted);
        case FREE: return release(pointer_address, elements, type, compacted);
        case QUERY: return query(pointer_address, type, compacted);
        case RESET: return reset(pointer_address, elements, type, compacted);
        default:
            error_opener(compacted);
            f1printf(stderr, " <%d> ? Commands for this Resource manager are\n", command);
            f1printf(stderr, " ALLOCATE [%d], FREE [%d],", static_cast<int>(ALLOCATE), static_cast<int>(FREE));
            f1printf(stderr, " QUERY [%d] and RESET [%d]\n", static_cast<int>(QUERY), static_cast<int>(RESET));
            run_exit(1);
    }
}

void _dm_resources_manager_atexit() {
    if (dm_bytes_outstanding == 0 || run_error_flag) return;
    f1printf(stderr, "\nTAVO Run Time Warning:      (%18s)\n", "DM manager");
    f1printf(stderr, " %lld bytes of memory not deallocated at program exit!\n",
             static_cast<long long>(dm_bytes_outstanding));
    for (int i = 0; i < dm_record_count; ++i)
        if (!is_free(dm_records[i])) f1printf(stderr, " -> memory tagged by <%18s> not released\n", dm_records[i].tag);
    f1printf(stderr, "\n Use  'debug DM'  to detail memory allocation.\n");
}

const DmRecord* dm_record_at(int index) {
    if (index < 0 || index >= dm_record_count) return nullptr;
    return &dm_records[index];
}

int dm_records_taken() { return dm_record_count; }

std::int64_t dm_bytes_live() { return dm_bytes_outstanding; }
