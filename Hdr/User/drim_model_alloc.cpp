// Checked allocations of the generated model factories: texts, zeroed doubles, arrays, name tables, row lists.
#include "drim_model_alloc.h"

#include <cstdlib>
#include <cstring>

namespace {

// Supplies the C heap blocks from which a model factory builds its descriptor, zero-filled except
// for text copies. Lists and arrays store the requested count beside the block, even when the
// block is larger, so the later descriptor checks see the true number.
void* zeroed(const char* model, const char* field, std::int32_t count, std::size_t size) {
    // calloc may return null for a zero count, which would look like a failure; one element avoids
    // that.
    void* block = std::calloc(count > 0 ? static_cast<std::size_t>(count) : 1, size);
    if (block == nullptr) drim_allocation_error(model, field, count);
    return block;
}

}  // namespace

// No constructor runs, so the descriptor must stay plain data. A fill_matrices left unset stays
// null and is reported by drim_new_instance.
DrimModelDescriptor* drim_model_descriptor(const char* model) {
    return static_cast<DrimModelDescriptor*>(zeroed(model, "DrimModelDescriptor", 1, sizeof(DrimModelDescriptor)));
}

// text must not be null. The count reported on failure includes the NUL: "abc" gives 4.
char* drim_model_text_copy(const char* model, const char* field, const char* text) {
    const std::size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(length));
    if (copy == nullptr) drim_allocation_error(model, field, static_cast<long>(length));
    std::memcpy(copy, text, length);
    return copy;
}

double* drim_model_zero_doubles(const char* model, const char* field, std::int32_t count) {
    return static_cast<double*>(zeroed(model, field, count, sizeof(double)));
}

DrimArray drim_model_zero_array(const char* model, const char* field, std::int32_t count) {
    return DrimArray{count, drim_model_zero_doubles(model, field, count)};
}

// A slot left null within the declared count is rejected by check_names.
char** drim_model_name_table(const char* model, const char* field, std::int32_t slots) {
    return static_cast<char**>(zeroed(model, field, slots, sizeof(char*)));
}

DrimRowList drim_model_row_list(const char* model, const char* field, std::int32_t count) {
    return DrimRowList{count, static_cast<std::int32_t*>(zeroed(model, field, count, sizeof(std::int32_t)))};
}

DrimRowEntryList drim_model_row_entries(const char* model, const char* field, std::int32_t count) {
    return DrimRowEntryList{count, static_cast<DrimRowEntry*>(zeroed(model, field, count, sizeof(DrimRowEntry)))};
}
