// Joining the tools' result files into one destination at the close of the run.
#ifndef TAVO_POST_JOIN_H
#define TAVO_POST_JOIN_H

#include <cstdint>
#include <cstdio>

constexpr int join_name_size = 256;
constexpr int join_line_size = 2048;

// One destination of the netlist's post_join calls; instances that name the
// same destination share it.
struct JoinDestination {
    char name[join_name_size];  // at most 254 characters kept
    std::FILE* stream;          // opened when the destination is registered
    std::int32_t force;         // 1: join even when column lines differ
    std::int32_t compact;       // 1: no empty lines between the joined files
    std::int32_t keep;          // 1: keep the source files
    std::int32_t source_count;
    char (*sources)[join_name_size];  // program_join_count names, registration order
    char reference_header[join_line_size];  // column line of the first source
    std::int32_t done;                      // 1 once joined
};

// Destinations registered so far (0 at load).
extern int join_destination_count;

// Registers the instance's source for the destination (opened for writing
// on its first registration) and reads the options force, compact and keep;
// a leftover option ends the run. label is not used.
void post_join_open(const char* label, const char* source, const char* destination, std::int32_t instance);

// The first close of any instance of a destination appends all its sources
// to it and closes it (destination names the stream to close); later closes
// do nothing. Without keep the sources are deleted once the destination is
// closed, and only then: a join that fails deletes none. A column line that
// does not fit the first source's ends the run unless the destination is
// forced. A join that fails, on a source that cannot be opened too, ends the
// destination with "\n# abnormal end\n" and closes it before the run ends.
// label is not used.
void post_join_close(const char* label, const char* destination, std::int32_t instance);

#endif
