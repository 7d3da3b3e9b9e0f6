// The piece-wise-linear source duser_pwl: a table of times and values read from a data file.
#ifndef TAVO_USER_PWL_H
#define TAVO_USER_PWL_H

#include <cstdint>
#include <cstdio>

// The instances a program may number, 0 to pwl_instance_capacity - 1.
constexpr int pwl_instance_capacity = 16;

// The state of every instance, one element per instance, zero at load.
struct PwlSources {
    std::FILE* stream[pwl_instance_capacity];     // the data file while it is read
    std::int32_t aperiodic[pwl_instance_capacity];  // 1: held at its ends; 0: periodic
    std::int32_t asymmetric[pwl_instance_capacity]; // 1: the file's data; 0: mirrored
    std::int32_t cursor[pwl_instance_capacity];     // where the next search starts
    std::int32_t count[pwl_instance_capacity];      // table points in use
    std::int32_t allocated[pwl_instance_capacity];  // elements of each array
    double period[pwl_instance_capacity];           // 0 for an aperiodic source
    double* values[pwl_instance_capacity];
    double* times[pwl_instance_capacity];           // strictly rising over count
};
extern PwlSources pwl_sources;

// Phase 4: the column (at least 1) and the instance's qualifiers from the
// keyword lookup under "duser_pwl". Errors end the run.
void pwl_check_qualifiers(int column, int instance);

// The points of the table that lines counted data lines (at least 1) make:
// lines, or 2 lines - 1 for a mirrored one; 0 when that is more than the
// table's 32-bit count can index.
std::int64_t pwl_table_points(std::int64_t lines, bool asymmetric);

// Phase 4, after the check: the instance's table from the file at path,
// times in the first field and values in field column + 1. Errors end the run.
void pwl_read_data_file(const char* path, int column, int instance);

// The value at time t (seconds): interpolated, held or repeated; a read of
// an aperiodic table outside its times is noted for the warning at exit.
double duser_pwl(double t, int instance);

// Phase 6: frees the instance's two arrays.
void pwl_release(int instance);

// The next search starts at the table's beginning.
void pwl_reset_cursor(int instance);

#endif
