// Poles of a model instance and the text dumps of its parameters and matrices.
#ifndef TAVO_USER_DRIM_DUMP_H
#define TAVO_USER_DRIM_DUMP_H

#include <cstdio>

#include "drim_model.h"

// Where the dumps go; null means the standard output.
extern std::FILE* drim_debug_stream;
void drim_set_debug_stream(std::FILE* stream);

void drim_print_parameters(DrimInstance* instance);
void drim_print_determinant(DrimInstance* instance);
void drim_print_matrix(DrimInstance* instance, const char* name, const Eigen::MatrixXd& matrix);
void drim_print_matrices(DrimInstance* instance);
void drim_print_poles(DrimInstance* instance);

// table (n x 2) <- the eigenvalues of the n x n matrix a as rows (real part,
// imaginary part / 2 pi), sorted by compare_poles.
void compute_poles(Eigen::MatrixXd& table, const Eigen::MatrixXd& a);
// qsort comparison of two rows of two doubles: rising magnitude of the
// frequency, the negative one first, then rising magnitude of the real part,
// the more negative first.
int compare_poles(const void* p, const void* q);

#endif
