// The contract between generated state-space models and the engine: descriptor, instance and their creation.
#include "drim_model.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "drim_kernel.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"

// Turns a generated descriptor into a steppable instance in a fixed order: sizes first, then the
// counts, arrays and row numbers that depend on them, then the matrices, then the kernel choice.
// Names, value arrays and outputs are shared with the descriptor by pointer, so it must outlive
// the instance, and a write through one shows in the other. The coefficient arrays are checked
// here but not loaded. A failed check or a refused allocation prints a report and ends the run, so
// callers get no error value to test.
Eigen::MatrixXd new_zero_matrix(std::int32_t rows, std::int32_t cols) {
    return Eigen::MatrixXd::Zero(rows, cols);
}

// Callers go on to use the pointer they tested without another branch, so run_exit must not
// return.
void drim_allocation_error(const char* owner, const char* what, long count) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", owner);
    tavo_fprintf(stderr, " Dynamic memory allocation error for <%s[%ld]>\n", what, count);
    run_exit(1);
}

namespace {

// Opens the report of an inconsistent descriptor; the caller adds its detail
// line and ends the run.
void inconsistent_title(const DrimModelDescriptor* d) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "drim");
    // model_name is not covered by the checks, hence the fallback for null.
    tavo_fprintf(stderr, " The model description <%s> is inconsistent:\n",
                 d->model_name ? d->model_name : "?");
}

// Zero passes. The sizes are tested before the counts because the expected counts are sums and
// products of them.
void check_size(const DrimModelDescriptor* d, const char* what, std::int32_t value) {
    if (value >= 0) return;
    inconsistent_title(d);
    tavo_fprintf(stderr, " the size %s is <%d>, it may not be negative\n\n", what, value);
    run_exit(1);
}

// Both counts are 64-bit because a product of two sizes can exceed 32 bits: n = 50000 gives n * n
// = 2500000000, above 2147483647.
void check_count(const DrimModelDescriptor* d, const char* what, std::int64_t count, std::int64_t expected) {
    if (count == expected) return;
    inconsistent_title(d);
    tavo_fprintf(stderr, " the count of %s is <%lld>, its sizes require <%lld>\n\n", what,
                 static_cast<long long>(count), static_cast<long long>(expected));
    run_exit(1);
}

// A null array is accepted for a count of 0. Negative counts also pass, so they have to be caught
// by check_size or check_count beforehand.
void check_present(const DrimModelDescriptor* d, const char* what, const void* array, std::int64_t count) {
    if (array != nullptr || count <= 0) return;
    inconsistent_title(d);
    tavo_fprintf(stderr, " %s holds no array for its <%lld> entries\n\n", what, static_cast<long long>(count));
    run_exit(1);
}

// The table is tested before its entries, since the loop reads through it.
void check_names(const DrimModelDescriptor* d, const char* what, char* const* names, std::int32_t count) {
    check_present(d, what, names, count);
    for (std::int32_t i = 0; i < count; ++i) {
        if (names[i] != nullptr) continue;
        inconsistent_title(d);
        tavo_fprintf(stderr, " entry #%d of %s holds no name\n\n", i, what);
        run_exit(1);
    }
}

// The count is the descriptor's own claim; the real length of the storage cannot be measured here.
void check_array(const DrimModelDescriptor* d, const char* what, const DrimArray& array, std::int64_t expected) {
    check_count(d, what, array.count, expected);
    check_present(d, what, array.data, array.count);
}

// Row numbers run through the a rows first and then the aux_rows rows: a = 2 and aux_rows = 3
// allow 0 to 4.
void check_row(const DrimModelDescriptor* d, const char* what, std::int32_t entry, std::int32_t row) {
    const std::int32_t rows = d->a + d->aux_rows;
    if (row >= 0 && row < rows) return;
    inconsistent_title(d);
    tavo_fprintf(stderr, " entry #%d of %s names row <%d>, outside [0..%d]\n\n", entry, what, row, rows - 1);
    run_exit(1);
}

void check_routine(const DrimModelDescriptor* d, const char* what, bool present) {
    if (present) return;
    inconsistent_title(d);
    tavo_fprintf(stderr, " the routine %s is missing\n\n", what);
    run_exit(1);
}

// Everything the instance and its steps index is checked here, so that no
// later step can read or write outside an array.
void check_descriptor(const DrimModelDescriptor* d) {
    check_size(d, "input_count", d->input_count);
    check_size(d, "output_count", d->output_count);
    check_size(d, "parameter_count", d->parameter_count);
    check_size(d, "extra_count", d->extra_count);
    check_size(d, "m", d->m);
    check_size(d, "n", d->n);
    check_size(d, "aux_rows", d->aux_rows);
    check_size(d, "k", d->k);
    check_size(d, "a", d->a);
    check_size(d, "b", d->b);
    check_size(d, "c", d->c);
    check_size(d, "d", d->d);
    check_size(d, "capacitance_count", d->capacitance_count);
    // The unit column counts as one more input column: 3 inputs with unit_input set require m = 4.
    check_count(d, "m", d->m, static_cast<std::int64_t>(d->input_count) + (d->unit_input != 0 ? 1 : 0));
    check_count(d, "output_count", d->output_count,
                static_cast<std::int64_t>(d->a) + d->b + d->c + d->d + (d->energy_output != 0 ? 1 : 0));
    // Values from 0 to parameter_count pass. Inside this branch the two counts differ, so
    // check_count serves purely to report and end the run.
    if (d->capacitance_count > d->parameter_count)
        check_count(d, "capacitance_count", d->capacitance_count, d->parameter_count);

    check_names(d, "input_names", d->input_names, d->input_count);
    check_names(d, "output_names", d->output_names, d->output_count);
    check_names(d, "parameter_names", d->parameter_names, d->parameter_count);
    check_names(d, "extra_names", d->extra_names, d->extra_count);
    // These arrays carry no count of their own, so their presence is tested against the parameters
    // and extras together.
    const std::int64_t values = static_cast<std::int64_t>(d->parameter_count) + d->extra_count;
    check_present(d, "raw_values", d->raw_values, values);
    check_present(d, "raw_copy", d->raw_copy, values);
    check_present(d, "values", d->values, values);
    check_present(d, "built_values", d->built_values, values);
    check_present(d, "output_values", d->output_values, d->output_count);

    // Widened before multiplying. These are the true sizes, so a model without states must declare
    // 0 entries for A, although its instance gets a 1 x 1 matrix.
    const std::int64_t n = d->n, m = d->m, a = d->a, aux = d->aux_rows, k = d->k;
    check_array(d, "A", d->A, n * n);
    check_array(d, "B", d->B, n * m);
    check_array(d, "C", d->C, a * n);
    check_array(d, "D", d->D, a * m);
    check_array(d, "AUX_X", d->AUX_X, aux * n);
    check_array(d, "AUX_U", d->AUX_U, aux * m);
    // No other size fixes this count; the scaled_rows loop below tests the indices that select
    // from it.
    check_size(d, "scale_coefficients", d->scale_coefficients.count);
    check_present(d, "scale_coefficients", d->scale_coefficients.data, d->scale_coefficients.count);
    check_array(d, "ESE", d->ESE, k);
    check_array(d, "DXP", d->DXP, n * k);

    check_count(d, "e_rows", d->e_rows.count, d->b);
    check_present(d, "e_rows", d->e_rows.entries, d->e_rows.count);
    for (std::int32_t j = 0; j < d->e_rows.count; ++j) check_row(d, "e_rows", j, d->e_rows.entries[j].row);
    // Two rows per product output: c = 3 requires 6.
    check_count(d, "product_rows", d->product_rows.count, 2 * static_cast<std::int64_t>(d->c));
    check_present(d, "product_rows", d->product_rows.rows, d->product_rows.count);
    for (std::int32_t j = 0; j < d->product_rows.count; ++j)
        check_row(d, "product_rows", j, d->product_rows.rows[j]);
    check_count(d, "scaled_rows", d->scaled_rows.count, d->d);
    check_present(d, "scaled_rows", d->scaled_rows.entries, d->scaled_rows.count);
    for (std::int32_t j = 0; j < d->scaled_rows.count; ++j) {
        const DrimRowEntry& e = d->scaled_rows.entries[j];
        check_row(d, "scaled_rows", j, e.row);
        // Flag 0 selects no coefficient. Otherwise the low 8 bits are the index, so 0x103 selects
        // coefficient 3 and needs at least 4 of them, while 0x100 selects coefficient 0.
        if (e.flag != 0 && (e.flag & 0xFF) >= d->scale_coefficients.count) {
            inconsistent_title(d);
            tavo_fprintf(stderr, " entry #%d of scaled_rows selects scale coefficient <%d>, outside [0..%d]\n\n", j,
                         e.flag & 0xFF, d->scale_coefficients.count - 1);
            run_exit(1);
        }
    }
    check_count(d, "energy_rows", d->energy_rows.count, d->k);
    check_present(d, "energy_rows", d->energy_rows.rows, d->energy_rows.count);
    for (std::int32_t j = 0; j < d->energy_rows.count; ++j) check_row(d, "energy_rows", j, d->energy_rows.rows[j]);

    check_routine(d, "fill_matrices", d->fill_matrices != nullptr);
    // eval_parameters may be null as long as max_iterations is not positive.
    check_routine(d, "eval_parameters", d->max_iterations <= 0 || d->eval_parameters != nullptr);
}

// Null becomes an empty text, so instance_name is a valid string whatever the caller passed. The
// copy is skipped at length 0 because memcpy may not be given a null source.
char* copy_text(const char* text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr) drim_allocation_error("drim", "instance_name", static_cast<long>(length + 1));
    if (length) std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

DrimInstance* drim_new_instance(DrimModelDescriptor* d, const char* name) {
    // Must precede check_descriptor, which reads through d at once.
    if (d == nullptr) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "drim");
        tavo_fprintf(stderr, " The model factory of <%s> gave no model description\n\n", name ? name : "?");
        run_exit(1);
    }
    check_descriptor(d);

    // The empty parentheses zero the plain members before the matrices are constructed. The source
    // and target pointers and cache_hit are not assigned below and start null because of this.
    DrimInstance* s = new (std::nothrow) DrimInstance();
    if (s == nullptr) drim_allocation_error("drim", "DrimInstance", 1);
    s->descriptor = d;
    s->instance_name = copy_text(name);
    s->model_name = d->model_name;
    s->model_file = d->model_file;
    s->page = d->page;
    s->stamp = d->stamp;
    s->schematic = d->schematic;
    s->banner = d->banner;
    s->code = d->code;
    s->rub_mode = d->rub_mode;
    s->debug_count = d->debug_count;
    s->unit_input = d->unit_input;
    s->max_iterations = d->max_iterations;
    s->input_names = d->input_names;
    s->output_names = d->output_names;
    s->parameter_names = d->parameter_names;
    s->extra_names = d->extra_names;
    s->input_count = d->input_count;
    s->output_count = d->output_count;
    s->parameter_count = d->parameter_count;
    s->extra_count = d->extra_count;
    s->m = d->m;
    s->n = d->n;
    s->k = d->k;
    s->a = d->a;
    s->b = d->b;
    // The output groups lie one after another in output_values. With a = 2, b = 1, c = 1, d = 0
    // and an energy output, first_e is 2, first_product 3, first_scaled 4 and energy_index 4, the
    // last of 5 outputs. Without an energy output, energy_index equals output_count and must not
    // be used as an index.
    s->first_e = d->a;
    s->c = d->c;
    s->first_product = d->a + d->b;
    s->d = d->d;
    s->first_scaled = d->a + d->b + d->c;
    s->energy_output = d->energy_output;
    s->energy_index = d->a + d->b + d->c + d->d;
    s->capacitance_count = d->capacitance_count;
    s->raw_values = d->raw_values;
    s->raw_copy = d->raw_copy;
    s->values = d->values;
    s->h = 0.0;
    s->last_flags = 0;
    s->built_values = d->built_values;
    s->output_values = d->output_values;

    s->no_states = d->n == 0;
    s->no_elements = d->k == 0;
    // A model without states or elements still gets one zero row, so its matrices have storage.
    // s->n and s->k keep the true 0, and no_states and no_elements record it. The other sizes may
    // stay 0 and give empty matrices.
    const std::int32_t n = d->n == 0 ? 1 : d->n;
    const std::int32_t k = d->k == 0 ? 1 : d->k;
    const std::int32_t m = d->m, a = d->a, b = d->b, c2 = 2 * d->c, dd = d->d;
    // Eigen reports a refused allocation with std::bad_alloc.
    auto zero = [](Eigen::MatrixXd& matrix, const char* what, std::int32_t rows, std::int32_t cols) {
        try {
            matrix = new_zero_matrix(rows, cols);
        } catch (const std::bad_alloc&) {
            drim_allocation_error("drim", what, static_cast<long>(rows) * cols);
        }
    };

    zero(s->A, "A", n, n);
    zero(s->invA, "invA", n, n);
    zero(s->B, "B", n, m);
    zero(s->C, "C", a, n);
    zero(s->D, "D", a, m);
    zero(s->E_X, "E_X", b, n);
    zero(s->P_X, "P_X", c2, n);
    zero(s->P_U, "P_U", c2, m);
    zero(s->S_X, "S_X", dd, n);
    zero(s->S_U, "S_U", dd, m);
    zero(s->ESE, "ESE", k, 1);
    zero(s->ESE_ratio, "ESE_ratio", k, 1);
    zero(s->W_X, "W_X", k, n);
    zero(s->W_U, "W_U", k, m);
    zero(s->DXP, "DXP", n, k);
    zero(s->u_old, "u_old", m, 1);
    zero(s->slope, "slope", m, 1);
    zero(s->y_lin, "y_lin", a, 1);
    zero(s->e_out, "e_out", b, 1);
    zero(s->e_val, "e_val", b, 1);
    zero(s->p_val, "p_val", c2, 1);
    zero(s->s_val, "s_val", dd, 1);
    zero(s->x, "x", n, 1);
    zero(s->x_prev, "x_prev", n, 1);
    zero(s->x_E, "x_E", n, 1);
    zero(s->PHI, "PHI", n, n);
    zero(s->drim_B, "drim_B", n, m);
    zero(s->drim_BE, "drim_BE", n, m);
    zero(s->POLES, "POLES", n, 2);

    s->e_skip = 1;
    zero(s->u, "u", m, 1);
    // -1 has all bits set, so a bitwise test for a DrimChange flag finds it present.
    s->pending_flags = -1;
    s->last_passes = 0;
    // The unit column is the last one; the count check on m guarantees that it exists. latch
    // leaves it in place because its index is not below input_count, and copies it into u_old,
    // which starts at 0.
    if (d->unit_input != 0) s->u(m - 1, 0) = 1.0;

    s->extra_bound = 0;
    zero(s->work_n1, "work_n1", n, 1);
    zero(s->work_n2, "work_n2", n, 1);
    zero(s->work_a1, "work_a1", a, 1);
    zero(s->work_a2, "work_a2", a, 1);
    zero(s->work_p1, "work_p1", c2, 1);
    zero(s->work_p2, "work_p2", c2, 1);
    zero(s->work_s1, "work_s1", dd, 1);
    zero(s->work_s2, "work_s2", dd, 1);
    zero(s->work_k1, "work_k1", k, 1);
    zero(s->work_k2, "work_k2", k, 1);
    zero(s->work_nn1, "work_nn1", n, n);
    zero(s->work_nn2, "work_nn2", n, n);
    zero(s->work_nm, "work_nm", n, m);
    zero(s->work_k3, "work_k3", k, 1);
    try {
        // Reserves storage for an n x n factorisation without computing one; it holds no usable
        // factors yet.
        s->lu = Eigen::PartialPivLU<Eigen::MatrixXd>(n);
    } catch (const std::bad_alloc&) {
        drim_allocation_error("drim", "lu", static_cast<long>(n) * n);
    }
    // The lookup reads the sizes and no_states from the instance, so it must follow their
    // assignment.
    s->kernel = drim_find_kernel(s);
    // Makes the first kernel evaluation that needs D u_old form it instead of loading work_a2.
    s->input_part_current = 0;
    return s;
}

// Writes into the text in place, so schematic must be writable. A null text counts as empty and
// passes for a swidth of 0 or more, since no line is then touched.
void drim_check_schematic(DrimModelDescriptor* d) {
    const char* text = d->schematic ? d->schematic : "";
    const long stotal = static_cast<long>(std::strlen(text));
    long slines = 0;
    bool ok;
    if (d->swidth != 0) {
        slines = stotal / d->swidth;
        ok = d->swidth > 0 && stotal % d->swidth == 0;
        // With swidth 4 and 12 characters there are 3 lines, and the characters at 3, 7 and 11
        // become line ends. A negative width or a partial last line fails before anything is
        // written.
        if (ok)
            for (long i = 1; i <= slines; ++i) d->schematic[i * d->swidth - 1] = '\n';
    } else {
        ok = stotal == 0;
    }
    if (ok) return;
    tavo_fprintf(stderr, "*** ERROR: unexpected SCHEMATIC shape / slines = %d swidth = %d stotal = %d\n",
                 static_cast<int>(slines), d->swidth, static_cast<int>(stotal));
    run_exit(1);
}
