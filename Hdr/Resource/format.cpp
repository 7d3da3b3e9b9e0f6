// Display names of netlist names, their prefix kind, and the split of a file name at its extension.
#include "format.h"

#include <cstring>

#include "string.h"

namespace {

char prefix_buffer[512];
const char* last_prefix = "";

// Blanks each occurrence of key in text with the character before it.
void blank_prefixes(char* text, const char* key) {
    const std::size_t n = std::strlen(key);
    // The search restarts from the beginning each time and still ends, because the blanks just
    // written can no longer match a key. The text keeps its length.
    for (char* at = std::strstr(text, key); at; at = std::strstr(text, key)) {
        std::memset(at, ' ', n);
        if (at > text) at[-1] = ' ';
    }
}

}  // namespace

char* remove_prefix(const char* name) {
    std::size_t n = 0;
    while (n < sizeof prefix_buffer - 1 && name[n]) ++n;
    // memmove tolerates a name that itself lies in prefix_buffer.
    std::memmove(prefix_buffer, name, n);
    prefix_buffer[n] = 0;
    blank_prefixes(prefix_buffer, "_var_");
    blank_prefixes(prefix_buffer, "_node_");
    return compact_spaces(prefix_buffer);
}

const char* get_prefix(const char* name) {
    const std::size_t length = std::strlen(name);
    // The length test comes first, so name + 1 is not read for an empty name.
    if (length >= 8 && std::strncmp(name + 1, "_node_", 6) == 0)
        last_prefix = "node";
    else if (length >= 7 && std::strncmp(name + 1, "_var_", 5) == 0)
        last_prefix = "var";
    else
        last_prefix = "";
    return last_prefix;
}

char* split_name(char* name, char* extension, int extension_size) {
    if (extension_size > 0) extension[0] = 0;
    const long length = static_cast<long>(std::strlen(name));
    // Scanning backwards finds the last dot: "a.tar.gz" splits into "a.tar" and "gz". Stopping at
    // 1 keeps ".rc" whole.
    for (long i = length - 1; i >= 1; --i) {
        if (name[i] != '.') continue;
        // Only the dot is overwritten, so the extension behind it can still be copied.
        name[i] = 0;
        if (extension_size > 0) {
            long n = 0;
            while (n < extension_size - 1 && name[i + 1 + n]) {
                extension[n] = name[i + 1 + n];
                ++n;
            }
            extension[n] = 0;
        }
        break;
    }
    return name;
}
