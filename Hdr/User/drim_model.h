// The contract between generated state-space models and the engine: descriptor, instance and their creation.
#ifndef TAVO_USER_DRIM_MODEL_H
#define TAVO_USER_DRIM_MODEL_H

#include <cstdint>

#include <Eigen/Dense>

#include "drim_cache.h"

// A coefficient array of a descriptor: its element count, then the elements
// (matrices row by row).
struct DrimArray {
    std::int32_t count;
    double* data;
};

// One entry of e_rows or scaled_rows.
struct DrimRowEntry {
    std::int32_t flag;
    std::int32_t row;
};

struct DrimRowEntryList {
    std::int32_t count;
    DrimRowEntry* entries;
};

struct DrimRowList {
    std::int32_t count;
    std::int32_t* rows;
};

struct DrimModelDescriptor;
typedef void (*DrimFillMatrices)(DrimModelDescriptor* descriptor);
typedef void (*DrimEvalParameters)(DrimModelDescriptor* descriptor, std::int32_t count, double* values);
typedef DrimModelDescriptor* (*DrimModelFactory)();

// What a generated factory builds, zero-filled, then fills in field order.
struct DrimModelDescriptor {
    char* model_name;
    char* model_file;
    char* page;
    char* stamp;
    char* schematic;
    std::int32_t swidth;
    char* banner;
    char* code;
    std::int32_t rub_mode;
    std::int32_t debug_count;
    std::int32_t unit_input;
    std::int32_t max_iterations;
    char** input_names;
    char** output_names;
    char** parameter_names;
    char** extra_names;
    std::int32_t input_count;
    std::int32_t output_count;
    std::int32_t parameter_count;
    std::int32_t extra_count;
    std::int32_t m;
    std::int32_t n;
    std::int32_t aux_rows;
    std::int32_t k;
    std::int32_t a;
    std::int32_t k2;
    std::int32_t b;
    std::int32_t c;
    std::int32_t d;
    std::int32_t energy_output;
    std::int32_t capacitance_count;
    double* raw_values;
    double* raw_copy;
    double* values;
    double* built_values;
    DrimFillMatrices fill_matrices;
    double* output_values;
    DrimEvalParameters eval_parameters;
    DrimArray A;
    DrimArray B;
    DrimArray C;
    DrimArray D;
    DrimArray AUX_X;
    DrimArray AUX_U;
    DrimArray scale_coefficients;
    DrimArray ESE;
    DrimArray DXP;
    DrimRowEntryList e_rows;
    DrimRowList product_rows;
    DrimRowEntryList scaled_rows;
    DrimRowList energy_rows;
    std::int64_t reserved;
};

// Change flags of a step, combined with bitwise OR.
enum DrimChange {
    CHANGED_STEP = 1,
    CHANGED_PARAMETER = 2,
    CHANGED_CAPACITANCE = 4
};

struct DrimKernel;

// One registered model call. The matrices are sized at creation and never
// resized, so stepping and rebuilding reuse their storage.
struct DrimInstance {
    DrimModelDescriptor* descriptor;
    char* instance_name;
    const char* model_name;
    const char* model_file;
    const char* page;
    const char* stamp;
    const char* schematic;
    const char* banner;
    const char* code;
    std::int32_t rub_mode;
    std::int32_t debug_count;
    std::int32_t unit_input;
    std::int32_t max_iterations;
    char** input_names;
    char** output_names;
    char** parameter_names;
    char** extra_names;
    std::int32_t input_count;
    std::int32_t output_count;
    std::int32_t parameter_count;
    std::int32_t extra_count;
    std::int32_t m;
    std::int32_t n;
    std::int32_t k;
    std::int32_t a;
    std::int32_t b;
    std::int32_t first_e;
    std::int32_t c;
    std::int32_t first_product;
    std::int32_t d;
    std::int32_t first_scaled;
    std::int32_t energy_output;
    std::int32_t energy_index;
    std::int32_t capacitance_count;
    double* h_source;
    double** input_sources;
    double** output_targets;
    double** parameter_sources;
    double* raw_values;
    double* raw_copy;
    double* values;
    double h;
    std::int32_t last_flags;
    double* built_values;
    double* output_values;
    std::int32_t no_states;
    std::int32_t no_elements;
    Eigen::MatrixXd A, invA, B, C, D, E_X, P_X, P_U, S_X, S_U, ESE, ESE_ratio, W_X, W_U, DXP;
    Eigen::MatrixXd u_old, slope, y_lin, e_out, e_val, p_val, s_val, x, x_prev, x_E;
    Eigen::MatrixXd PHI, drim_B, drim_BE, POLES;
    std::int32_t e_skip;
    Eigen::MatrixXd u;
    std::int32_t pending_flags;
    std::int32_t last_passes;

    // Extra parameter pointers that follow the parameter_count ones in
    // parameter_sources; registration binds none.
    std::int32_t extra_bound;
    // Working storage of the step and the rebuild, sized at creation.
    Eigen::MatrixXd work_n1, work_n2, work_a1, work_a2, work_p1, work_p2, work_s1, work_s2;
    Eigen::MatrixXd work_k1, work_k2, work_nn1, work_nn2, work_nm;
    Eigen::MatrixXd work_k3;
    Eigen::PartialPivLU<Eigen::MatrixXd> lu;
    // Compiled sizes of the unchanged step, or null for the general path.
    const DrimKernel* kernel;
    // Non-zero while work_a2 holds D u_old for the present D and u_old (kept
    // by the kernel; a latch or a rebuild clears it).
    std::int32_t input_part_current;
    // The discretisations of recent builds (empty at creation).
    DrimCache cache;
    // The entry that the build in progress found, or null.
    const DrimCacheEntry* cache_hit;
};

// A rows x cols matrix, every element 0.
Eigen::MatrixXd new_zero_matrix(std::int32_t rows, std::int32_t cols);

// Ends the run after the heap refused owner the array what of count
// elements: "(owner)" and " Dynamic memory allocation error for
// <what[count]>".
[[noreturn]] void drim_allocation_error(const char* owner, const char* what, long count);

// Checks that the descriptor's sizes, counts, row lists and routines agree
// (reports an inconsistency and ends the run), then builds the instance with
// all its matrices zero (a refused allocation ends the run under "drim").
// Neither is ever freed.
DrimInstance* drim_new_instance(DrimModelDescriptor* descriptor, const char* name);

// The SCHEMATIC shape check of a generated factory: lines of swidth
// characters, each closed by a line end in place of its last character.
// A failure prints the shape error and ends the run.
void drim_check_schematic(DrimModelDescriptor* descriptor);

#endif
