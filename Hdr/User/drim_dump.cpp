// Poles of a model instance and the text dumps of its parameters and matrices.
#include "drim_dump.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <Eigen/Eigenvalues>

#include "Resource/exponent_printf.h"

// Starts as null, which out() turns into stdout at each dump. The stream is never closed here:
// whoever sets it keeps it open while dumps may use it.
std::FILE* drim_debug_stream = nullptr;

void drim_set_debug_stream(std::FILE* stream) { drim_debug_stream = stream; }

namespace {

// The dumps are not checked for write errors and do not reach the log.
std::FILE* out() { return drim_debug_stream ? drim_debug_stream : stdout; }

}  // namespace

void drim_print_parameters(DrimInstance* s) {
    std::FILE* f = out();
    tavo_fprintf(f, "\n>>> DRIM  %s -> %s\n", s->model_name, s->instance_name);
    tavo_fprintf(f, "    %-16s =  %25.17E\n", "h", s->h);
    for (std::int32_t i = 0; i < s->parameter_count; ++i)
        tavo_fprintf(f, "    %-16s =  %25.17E\n", s->parameter_names[i], s->values[i]);
    // The extra parameters follow the ordinary ones in values: with a parameter_count of 3, extra
    // 0 is values[3].
    for (std::int32_t j = 0; j < s->extra_count; ++j)
        tavo_fprintf(f, "    %-16s =  %25.17E\n", s->extra_names[j], s->values[s->parameter_count + j]);
    std::fputs("\n", f);
    std::fflush(f);
}

// Factors a copy of A, so the instance is unchanged. A model without states skips the
// factorisation and reports 1, the determinant of an empty matrix.
void drim_print_determinant(DrimInstance* s) {
    double determinant = 1.0;
    try {
        if (s->A.rows() != 0) determinant = Eigen::PartialPivLU<Eigen::MatrixXd>(s->A).determinant();
    } catch (const std::bad_alloc&) {
        // The size handed over is the number of elements, not bytes: 9 for a 3 x 3 matrix.
        drim_allocation_error("drim", "determinant", static_cast<long>(s->A.size()));
    }
    tavo_fprintf(out(), "\n>>> DRIM  %s -> %s -> determinant = %25.17E\n\n", s->model_name, s->instance_name,
                 determinant);
}

// Writes row by row in a form that can be read back as text: a 2 x 2 matrix gives "[ a , b ] ,"
// and then "[ c , d ] ) ;". The 17 decimals are enough to recover each double exactly.
void drim_print_matrix(DrimInstance* s, const char* name, const Eigen::MatrixXd& matrix) {
    std::FILE* f = out();
    tavo_fprintf(f, "\n>>> DRIM  %s -> %s -> %s\n%s : matrix(\n", s->model_name, s->instance_name, name, name);
    for (Eigen::Index r = 0; r < matrix.rows(); ++r) {
        std::fputs("[", f);
        for (Eigen::Index c = 0; c < matrix.cols(); ++c) {
            tavo_fprintf(f, " %25.17E ", matrix(r, c));
            if (c + 1 < matrix.cols()) std::fputs(",", f);
        }
        std::fputs(r + 1 < matrix.rows() ? "] ,\n" : "] ) ;\n", f);
    }
    std::fputs("\n", f);
    std::fflush(f);
}

// The poles are not included, as they must be computed first; drim_print_poles does that.
void drim_print_matrices(DrimInstance* s) {
    drim_print_matrix(s, "ESE", s->ESE);
    drim_print_matrix(s, "A", s->A);
    drim_print_determinant(s);
    drim_print_matrix(s, "invA", s->invA);
    drim_print_matrix(s, "B", s->B);
    drim_print_matrix(s, "C", s->C);
    drim_print_matrix(s, "D", s->D);
    drim_print_matrix(s, "DXP", s->DXP);
    drim_print_matrix(s, "PHI", s->PHI);
    drim_print_matrix(s, "drim_B", s->drim_B);
    drim_print_matrix(s, "drim_BE", s->drim_BE);
}

void drim_print_poles(DrimInstance* s) {
    try {
        // Computed anew from the present A on each call, so the printed table doesn't depend on an
        // earlier one.
        compute_poles(s->POLES, s->A);
    } catch (const std::bad_alloc&) {
        drim_allocation_error("drim", "POLES", static_cast<long>(s->POLES.size()));
    }
    drim_print_matrix(s, "POLES", s->POLES);
}

int compare_poles(const void* p, const void* q) {
    const double* a = static_cast<const double*>(p);
    const double* b = static_cast<const double*>(q);
    // Part 1 is the frequency, part 0 the real part, which decides only between equal frequencies.
    // The rows (-1, 2), (-3, 0), (-1, -2) sort to (-3, 0), (-1, -2), (-1, 2).
    for (int part = 1; part >= 0; --part) {
        if (std::fabs(b[part]) > std::fabs(a[part])) return -1;
        if (std::fabs(b[part]) < std::fabs(a[part])) return 1;
        if (a[part] < b[part]) return -1;
        if (b[part] < a[part]) return 1;
    }
    return 0;
}

// Never resizes table: the caller provides its two columns and n rows. An empty matrix leaves it
// untouched.
void compute_poles(Eigen::MatrixXd& table, const Eigen::MatrixXd& a) {
    const Eigen::Index n = a.rows();
    if (n == 0) return;
    const Eigen::MatrixXcd complex_a = a.cast<std::complex<double>>();
    // false leaves out the eigenvectors, which are not used.
    Eigen::ComplexEigenSolver<Eigen::MatrixXcd> solver(complex_a, false);
    const Eigen::VectorXcd& lambda = solver.eigenvalues();
    std::vector<double> rows(static_cast<std::size_t>(2 * n));
    const double two_pi = 6.283185307179586;
    for (Eigen::Index i = 0; i < n; ++i) {
        rows[2 * i] = lambda(i).real();
        // From angular frequency to cycles: an eigenvalue of -10 + 62.83i becomes the row (-10,
        // 10), rounded.
        rows[2 * i + 1] = lambda(i).imag() / two_pi;
    }
    // One qsort element is a whole row of two doubles, so a real part moves together with its
    // frequency.
    std::qsort(rows.data(), static_cast<std::size_t>(n), 2 * sizeof(double), compare_poles);
    for (Eigen::Index i = 0; i < n && i < table.rows(); ++i) {
        table(i, 0) = rows[2 * i];
        table(i, 1) = rows[2 * i + 1];
    }
}
