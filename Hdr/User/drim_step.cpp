// The discretised state-space step in two halves, the rebuild on a change, and the matrix operations they use.
#include "drim_step.h"

#include <cmath>
#include <cstring>
#include <new>

#include <unsupported/Eigen/MatrixFunctions>

#include "drim_dump.h"
#include "drim_kernel.h"

namespace {

using Eigen::MatrixXd;

// Up to this many rows the exponential works in fixed storage.
constexpr int SMALL_ORDER = 16;
typedef Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, SMALL_ORDER, SMALL_ORDER> SmallMatrix;

// v <- M1 v + M2 w: both products are formed, then added, then stored.
void state_update(MatrixXd& v, const MatrixXd& m1, const MatrixXd& m2, const MatrixXd& w, MatrixXd& t1,
                  MatrixXd& t2) {
    t1.noalias() = m1 * v;
    t2.noalias() = m2 * w;
    v = t1 + t2;
}

// r <- M1 v + M2 w.
void output_equation(MatrixXd& r, const MatrixXd& m1, const MatrixXd& v, const MatrixXd& m2, const MatrixXd& w,
                     MatrixXd& t1, MatrixXd& t2) {
    t1.noalias() = m1 * v;
    t2.noalias() = m2 * w;
    r = t1 + t2;
}

// to <- from, element by element: u is latched that way just before, and a
// wide copy would wait for those stores (x, written in pairs by the kernel,
// is copied so only on a step that rebuilds or runs passes anyway).
void copy(MatrixXd& to, const MatrixXd& from) {
    double* t = to.data();
    const double* f = from.data();
    for (Eigen::Index i = 0; i < to.size(); ++i) t[i] = f[i];
}

void input_slope(DrimInstance* s) { s->slope = (s->u - s->u_old) / s->h; }

// p <- max(p, |q|); p stays when |q| is not greater (so also for a NaN).
void peak_magnitude(MatrixXd& p, const MatrixXd& q) {
    for (Eigen::Index i = 0; i < p.rows(); ++i) {
        const double magnitude = std::fabs(q(i, 0));
        if (magnitude > p(i, 0)) p(i, 0) = magnitude;
    }
}

void compute_drim_B(DrimInstance* s) {
    const Eigen::Index n = s->PHI.rows();
    s->work_nn1 = s->PHI - MatrixXd::Identity(n, n);
    s->work_nn2.noalias() = s->work_nn1 * s->invA;
    s->drim_B.noalias() = s->work_nn2 * s->B;
}

void compute_drim_BE(DrimInstance* s) {
    const Eigen::Index n = s->PHI.rows();
    s->work_nn1 = s->PHI - MatrixXd::Identity(n, n) - s->A * s->h;
    s->work_nn2.noalias() = s->work_nn1 * s->invA;
    s->work_nn1.noalias() = s->work_nn2 * s->invA;
    s->drim_BE.noalias() = s->work_nn1 * s->B;
}

// v <- v + DXP (ESE_ratio o (W_X v)).
void capacitance_correction(DrimInstance* s, MatrixXd& v) {
    s->work_k1.noalias() = s->W_X * v;
    s->work_k2 = s->ESE_ratio.cwiseProduct(s->work_k1);
    s->work_n1.noalias() = s->DXP * s->work_k2;
    v = v + s->work_n1;
}

// invA <- A^-1 from the LU of A: the two triangular solves applied in place to
// the permutation, as the LU's own inverse does, without its working copy.
void inverse_of_lu(DrimInstance* s) {
    const auto& rows = s->lu.permutationP().indices();
    s->invA.setZero();
    for (Eigen::Index i = 0; i < rows.size(); ++i) s->invA(rows(i), i) = 1.0;
    s->lu.matrixLU().template triangularView<Eigen::UnitLower>().solveInPlace(s->invA);
    s->lu.matrixLU().template triangularView<Eigen::Upper>().solveInPlace(s->invA);
}

// Copies a row-by-row descriptor array of rows x cols into the top left of m.
void load(MatrixXd& m, const DrimArray& array, std::int32_t rows, std::int32_t cols) {
    double* to = m.data();
    const Eigen::Index ld = m.rows();
    const double* from = array.data;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t col = 0; col < cols; ++col) to[r + col * ld] = from[static_cast<long>(r) * cols + col];
}

// Row j of (mx, mu) <- row r of the stacked output matrix; the state part only
// when the model has states, the input part only when mu is given.
void load_row(const DrimInstance* s, MatrixXd& mx, MatrixXd* mu, std::int32_t j, std::int32_t r) {
    const DrimModelDescriptor* d = s->descriptor;
    const std::int32_t n = d->n, m = d->m;
    const double* source_x = r < d->a ? d->C.data + static_cast<long>(r) * n
                                      : d->AUX_X.data + static_cast<long>(r - d->a) * n;
    const double* source_u = r < d->a ? d->D.data + static_cast<long>(r) * m
                                      : d->AUX_U.data + static_cast<long>(r - d->a) * m;
    if (!s->no_states) {
        double* to = mx.data() + j;
        const Eigen::Index ld = mx.rows();
        for (std::int32_t col = 0; col < n; ++col) to[col * ld] = source_x[col];
    }
    if (mu) {
        double* to = mu->data() + j;
        const Eigen::Index ld = mu->rows();
        for (std::int32_t col = 0; col < m; ++col) to[col * ld] = source_u[col];
    }
}

void load_row_groups(DrimInstance* s) {
    const DrimModelDescriptor* d = s->descriptor;
    for (std::int32_t j = 0; j < s->b; ++j) load_row(s, s->E_X, nullptr, j, d->e_rows.entries[j].row);
    for (std::int32_t j = 0; j < 2 * s->c; ++j) load_row(s, s->P_X, &s->P_U, j, d->product_rows.rows[j]);
    for (std::int32_t j = 0; j < s->d; ++j) load_row(s, s->S_X, &s->S_U, j, d->scaled_rows.entries[j].row);
    for (std::int32_t j = 0; j < s->k; ++j) load_row(s, s->W_X, &s->W_U, j, d->energy_rows.rows[j]);
}

// The cached build whose A, B and h are bitwise those of the build in
// progress, or null (also for a model too large to cache).
const DrimCacheEntry* cache_find(const DrimInstance* s) {
    const DrimModelDescriptor* d = s->descriptor;
    if (d->n > DRIM_CACHE_ORDER || d->m > DRIM_CACHE_ORDER) return nullptr;
    const std::size_t a_bytes = sizeof(double) * static_cast<std::size_t>(d->n) * d->n;
    const std::size_t b_bytes = sizeof(double) * static_cast<std::size_t>(d->n) * d->m;
    for (std::int32_t i = 0; i < s->cache.used; ++i) {
        const DrimCacheEntry& e = s->cache.entries[i];
        if (std::memcmp(&e.key_h, &s->h, sizeof s->h) == 0 && std::memcmp(e.key_A, d->A.data, a_bytes) == 0 &&
            std::memcmp(e.key_B, d->B.data, b_bytes) == 0)
            return &e;
    }
    return nullptr;
}

// Keeps the discretisation just computed under its A, B and h.
void cache_store(DrimInstance* s) {
    const DrimModelDescriptor* d = s->descriptor;
    if (d->n > DRIM_CACHE_ORDER || d->m > DRIM_CACHE_ORDER) return;
    DrimCache& c = s->cache;
    DrimCacheEntry& e = c.entries[c.next];
    c.next = (c.next + 1) % DRIM_CACHE_ENTRIES;
    if (c.used < DRIM_CACHE_ENTRIES) ++c.used;
    std::memcpy(e.key_A, d->A.data, sizeof(double) * static_cast<std::size_t>(d->n) * d->n);
    std::memcpy(e.key_B, d->B.data, sizeof(double) * static_cast<std::size_t>(d->n) * d->m);
    e.key_h = s->h;
    e.invA = s->invA;
    e.PHI = s->PHI;
    e.drim_B = s->drim_B;
    e.drim_BE = s->drim_BE;
}

void debug_dumps(DrimInstance* s) {
    const std::int32_t count = s->debug_count;
    if (count < 0) {
        ++s->debug_count;
        drim_print_parameters(s);
        drim_print_matrices(s);
    } else if (count > 0) {
        --s->debug_count;
    }
    if (count != 0) drim_print_poles(s);
}

// Step 9 of a half-step: fill and load. Returns false for a model without
// states, which has nothing to discretise. The inverse of A comes from the
// cache when this build's A, B and h are those of a cached one (cache_hit).
bool rebuild(DrimInstance* s, std::int32_t flags) {
    DrimModelDescriptor* d = s->descriptor;
    s->cache_hit = nullptr;
    d->fill_matrices(d);
    load_row_groups(s);
    s->input_part_current = 0;  // D is loaded again below
    if (s->no_states) {
        load(s->D, d->D, d->a, d->m);
        for (std::int32_t i = 0; i < s->k; ++i) s->ESE(i, 0) = d->ESE.data[i];
        return false;
    }
    if (flags & CHANGED_CAPACITANCE) {
        load(s->DXP, d->DXP, d->n, d->k);
        for (std::int32_t i = 0; i < s->k; ++i) {
            const double fresh = d->ESE.data[i];
            s->ESE_ratio(i, 0) = s->ESE(i, 0) / fresh - 1;
            s->ESE(i, 0) = fresh;
        }
        capacitance_correction(s, s->x);
        if (s->b > 0) capacitance_correction(s, s->x_E);
    }
    load(s->A, d->A, d->n, d->n);
    s->cache_hit = cache_find(s);
    if (s->cache_hit) {
        s->invA = s->cache_hit->invA;
    } else {
        s->lu.compute(s->A);
        inverse_of_lu(s);
    }
    load(s->B, d->B, d->n, d->m);
    load(s->C, d->C, d->a, d->n);
    load(s->D, d->D, d->a, d->m);
    debug_dumps(s);
    return true;
}

// Step 10 after a rebuild: the discretisation, taken from the cache entry
// that the rebuild found, or computed and kept.
void discretise_build(DrimInstance* s) {
    const DrimCacheEntry* hit = s->cache_hit;
    if (hit) {
        s->PHI = hit->PHI;
        s->drim_B = hit->drim_B;
        if (s->b > 0) s->drim_BE = hit->drim_BE;
    } else {
        drim_discretise(s);
        cache_store(s);
    }
}

void hold_error_outputs(DrimInstance* s) {
    const DrimModelDescriptor* d = s->descriptor;
    input_slope(s);
    if (s->e_skip) {
        --s->e_skip;
    } else {
        state_update(s->x_E, s->PHI, s->drim_BE, s->slope, s->work_n1, s->work_n2);
        s->e_val.noalias() = s->E_X * s->x_E;
        peak_magnitude(s->e_out, s->e_val);
        for (std::int32_t j = 0; j < s->b; ++j)
            if (d->e_rows.entries[j].flag == 0) s->e_out(j, 0) = s->e_val(j, 0);
    }
    for (std::int32_t j = 0; j < s->b; ++j) {
        s->output_values[s->first_e + j] = s->e_out(j, 0);
        *s->output_targets[s->first_e + j] = s->output_values[s->first_e + j];
    }
}

// Steps 5 and 6: the flags of what changed since the last call.
std::int32_t detect_changes(DrimInstance* s, std::int32_t flags) {
    const double h = *s->h_source;
    if (!(h == s->h)) {
        s->h = h;
        flags |= CHANGED_STEP;
    }
    for (std::int32_t i = 0; i < s->parameter_count; ++i) {
        const double v = *s->parameter_sources[i];
        if (!(v == s->raw_values[i])) {
            s->raw_values[i] = v;
            s->values[i] = v;
            flags |= i < s->capacitance_count ? CHANGED_CAPACITANCE : CHANGED_PARAMETER;
        }
    }
    for (std::int32_t j = 0; j < s->extra_bound; ++j) {
        const std::int32_t at = s->parameter_count + j;
        const double v = *s->parameter_sources[at];
        if (!(v == s->raw_values[at])) {
            s->raw_values[at] = v;
            s->values[at] = v;
        }
    }
    for (std::int32_t i = 0; i < s->parameter_count; ++i) s->built_values[i] = s->values[i];
    return flags;
}

}  // namespace

void drim_matrix_exp(const MatrixXd& a, double h, MatrixXd& result) {
    if (a.rows() <= SMALL_ORDER) {
        const SmallMatrix scaled = a * h;
        const SmallMatrix e = scaled.exp();
        result = e;
    } else {
        try {
            result = (a * h).exp();
        } catch (const std::bad_alloc&) {
            drim_allocation_error("drim", "PHI", static_cast<long>(a.size()));
        }
    }
}

double drim_stored_energy(DrimInstance* s) {
    output_equation(s->work_k1, s->W_X, s->x, s->W_U, s->u_old, s->work_k2, s->work_k3);
    double sum = 0.0;
    for (std::int32_t i = 0; i < s->k; ++i) {
        const double v = s->work_k1(i, 0);
        sum += s->ESE(i, 0) * (v * v);
    }
    return 0.5 * sum;
}

void drim_evaluate_outputs(DrimInstance* s) {
    if (s->kernel) {
        s->kernel->linear_outputs(s);
        return;
    }
    double* y = s->output_values;
    if (s->a > 0) {
        output_equation(s->y_lin, s->C, s->x, s->D, s->u_old, s->work_a1, s->work_a2);
        for (std::int32_t i = 0; i < s->a; ++i) y[i] = s->y_lin(i, 0);
    }
    if (s->c > 0) {
        output_equation(s->p_val, s->P_X, s->x, s->P_U, s->u_old, s->work_p1, s->work_p2);
        for (std::int32_t j = 0; j < s->c; ++j) y[s->first_product + j] = s->p_val(2 * j, 0) * s->p_val(2 * j + 1, 0);
    }
    if (s->d > 0) {
        output_equation(s->s_val, s->S_X, s->x, s->S_U, s->u_old, s->work_s1, s->work_s2);
        const DrimModelDescriptor* desc = s->descriptor;
        for (std::int32_t j = 0; j < s->d; ++j) {
            const double v = s->s_val(j, 0);
            const std::int32_t f = desc->scaled_rows.entries[j].flag;
            double factor = 1;
            if (f != 0) {
                const double q = desc->scale_coefficients.data[f & 0xFF];
                factor = (f & 0x200) ? 0.5 * q * v : q;
            }
            y[s->first_scaled + j] = v * factor;
        }
    }
    if (s->energy_output) y[s->energy_index] = drim_stored_energy(s);
}

void drim_publish_outputs(DrimInstance* s) {
    for (std::int32_t i = 0; i < s->output_count; ++i) *s->output_targets[i] = s->output_values[i];
}

void drim_discretise(DrimInstance* s) {
    drim_matrix_exp(s->A, s->h, s->PHI);
    compute_drim_B(s);
    if (s->b > 0) compute_drim_BE(s);
}

void DRIM_STEP_Tminus(DrimInstance* s) {
    if (s->kernel) {
        s->kernel->first_half(s);
        return;
    }
    state_update(s->x, s->PHI, s->drim_B, s->u_old, s->work_n1, s->work_n2);
    drim_evaluate_outputs(s);
    drim_publish_outputs(s);
}

void drim_step_general(DrimInstance* s, double* outputs) {
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    for (std::int32_t j = 0; j < s->output_count; ++j) outputs[j] = *s->output_targets[j];
}

namespace {

// DRIM_STEP_Tplus as the steps give it; kept out of line so that the unchanged
// step does not pay for its frame.
__attribute__((noinline)) void general_second_half(DrimInstance* s) {
    double* u = s->u.data();
    for (std::int32_t i = 0; i < s->input_count; ++i) u[i] = *s->input_sources[i];
    if (s->b > 0) hold_error_outputs(s);
    copy(s->u_old, s->u);
    s->input_part_current = 0;

    std::int32_t flags = s->pending_flags;
    s->pending_flags = 0;
    flags = detect_changes(s, flags);
    copy(s->x_prev, s->x);
    std::int32_t passes = 0;

    // Steps 8 to 11: build as the flags ask, then the parameter passes, which
    // may ask for further builds.
    bool build = flags != 0 && !(flags == CHANGED_STEP && s->no_states);
    bool fill = flags != 0 && flags != CHANGED_STEP;
    DrimModelDescriptor* d = s->descriptor;
    bool filled = false;  // x or C may differ from those of the last evaluation
    for (;;) {
        filled = filled || (build && fill);
        if (build) {
            if (!fill)
                drim_discretise(s);
            else if (rebuild(s, flags))
                discretise_build(s);
        }
        if (passes >= s->max_iterations) break;
        drim_evaluate_outputs(s);
        const std::int32_t count = s->parameter_count + s->extra_count;
        for (std::int32_t i = 0; i < count; ++i) s->raw_copy[i] = s->raw_values[i];
        d->eval_parameters(d, count, s->raw_values);
        std::int32_t fresh = 0;
        for (std::int32_t i = 0; i < s->parameter_count; ++i) {
            if (!(s->values[i] == s->built_values[i])) {
                s->built_values[i] = s->values[i];
                fresh |= i < s->capacitance_count ? CHANGED_CAPACITANCE : CHANGED_PARAMETER;
            }
        }
        if (s->parameter_count < 1 || fresh == 0) break;
        flags |= fresh;
        s->x = s->x_prev;
        ++passes;
        build = fill = true;
    }

    if (!(s->rub_mode != 0 && (flags & CHANGED_CAPACITANCE) && passes == 0)) {
        if (s->kernel && !filled)
            s->kernel->linear_outputs_same_state(s);
        else
            drim_evaluate_outputs(s);
        drim_publish_outputs(s);
    }
    s->last_passes = passes;
    s->last_flags = flags;
}

}  // namespace

void DRIM_STEP_Tplus(DrimInstance* s) {
    if (s->kernel && s->kernel->unchanged_second_half(s)) return;
    general_second_half(s);
}
