// The generated state-space model Quenby_Integrator1_NI: the offset-compensated switched-capacitor integrator.
// Provisional matrices: four decaying states that hold the descriptor's shape until the derived forms replace them.
#include "Quenby_Integrator1_NI.h"

#include <cstdlib>
#include <cstring>

namespace {

// Builds and fills the descriptor of a linear model with four states, three input columns and
// three outputs. The factory allocates the arrays, has the names copied in and ends with the
// schematic check. The coefficients stay zero until the matrix routine, reached through the
// fill_matrices pointer, computes them from the values array. Matrices are stored row by row, so
// an element sits at row * columns + column.
char* text_copy(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

double* zero_doubles(std::int32_t count) { return static_cast<double*>(std::calloc(count, sizeof(double))); }

DrimArray zero_array(std::int32_t count) { return DrimArray{count, zero_doubles(count)}; }

// The slots start null; Quenby_Integrator1_NI_set_names later puts a heap copy of a name in each
// used one.
char** name_table(std::int32_t count) { return static_cast<char**>(std::calloc(count, sizeof(char*))); }

const char* const input_names[] = {"IN", "VC2"};
const char* const output_names[] = {"V(OUT)", "V(A)", "V(B)"};
// This order is the index order of v[0] to v[8] in the matrix routine, so the two must change
// together.
const char* const parameter_names[] = {"C0", "C1", "C2", "Cload", "EA", "Offs", "PHIa", "PHIb", "RDS"};

}  // namespace

DrimModelDescriptor* Quenby_Integrator1_NI() {
    DrimModelDescriptor* d = static_cast<DrimModelDescriptor*>(std::calloc(1, sizeof(DrimModelDescriptor)));
    d->model_name = text_copy("Quenby_Integrator1_NI");
    d->model_file = text_copy("Quenby_Integrator1_NI");
    d->page = text_copy("Page 1");
    d->stamp = text_copy("Tue Jun  4 09:42:21 2019 generated with release 3.25");
    d->schematic = text_copy("Offset-compensated Low-slew Non Inverting Integrator  "
                             "Quenby 1983                                           ");
    // The first literal of the schematic text is exactly 54 characters long, so the second begins
    // a new row of this width.
    d->swidth = 54;
    d->banner = text_copy("DRIM model generator 3.25 by T. Avorel ");
    d->code = text_copy("fasl");
    d->rub_mode = 0;
    d->debug_count = 0;
    // The unit input is the third column beside the two named inputs, which is why m is 3 while
    // input_count is 2.
    d->unit_input = 1;
    d->max_iterations = 0;
    d->input_names = name_table(2);
    d->output_names = name_table(3);
    d->parameter_names = name_table(9);
    d->extra_names = name_table(1);
    d->input_count = 2;
    d->output_count = 3;
    d->parameter_count = 9;
    d->extra_count = 0;
    d->m = 3;
    d->n = 4;
    d->aux_rows = 4;
    d->k = 4;
    d->a = 3;
    d->k2 = 4;
    d->b = 0;
    d->c = 0;
    d->d = 0;
    d->energy_output = 0;
    d->capacitance_count = 4;
    d->raw_values = zero_doubles(9);
    d->raw_copy = zero_doubles(9);
    d->values = zero_doubles(9);
    d->built_values = zero_doubles(9);
    d->fill_matrices = Quenby_Integrator1_NI_matrices;
    d->output_values = zero_doubles(3);
    d->eval_parameters = Quenby_Integrator1_NI_hook;
    // Sizes follow from n = 4, m = 3 and three outputs: A is 4 x 4, B 4 x 3, C 3 x 4 and D 3 x 3.
    d->A = zero_array(16);
    d->B = zero_array(12);
    d->C = zero_array(12);
    d->D = zero_array(9);
    d->AUX_X = zero_array(16);
    d->AUX_U = zero_array(12);
    d->scale_coefficients = zero_array(4);
    d->ESE = zero_array(4);
    d->DXP = zero_array(16);
    // An empty list still gets one zeroed element, so its pointer has storage behind it.
    d->e_rows = DrimRowEntryList{0, static_cast<DrimRowEntry*>(std::calloc(1, sizeof(DrimRowEntry)))};
    d->product_rows = DrimRowList{0, static_cast<std::int32_t*>(std::calloc(1, sizeof(std::int32_t)))};
    d->scaled_rows = DrimRowEntryList{0, static_cast<DrimRowEntry*>(std::calloc(1, sizeof(DrimRowEntry)))};
    d->energy_rows = DrimRowList{4, static_cast<std::int32_t*>(std::calloc(4, sizeof(std::int32_t)))};
    d->reserved = 0;
    // Must follow the allocations: it writes through the name tables and energy_rows.
    Quenby_Integrator1_NI_set_names(d);
    drim_check_schematic(d);
    return d;
}

void Quenby_Integrator1_NI_set_names(DrimModelDescriptor* d) {
    for (int i = 0; i < 2; ++i) d->input_names[i] = text_copy(input_names[i]);
    for (int i = 0; i < 3; ++i) d->output_names[i] = text_copy(output_names[i]);
    for (int i = 0; i < 9; ++i) d->parameter_names[i] = text_copy(parameter_names[i]);
    // Gives 3, 4, 5 and 6: one entry per capacitance, counted on from the three outputs.
    for (int i = 0; i < 4; ++i) d->energy_rows.rows[i] = 3 + i;
}

// Clears each matrix before setting its nonzero elements, so a repeated call leaves nothing from
// earlier values. The capacitances, PHIa, PHIb and RDS are divisors and must be nonzero, but the
// factory leaves them at zero.
void Quenby_Integrator1_NI_matrices(DrimModelDescriptor* d) {
    const double* v = d->values;
    const double C0 = v[0], C1 = v[1], C2 = v[2], Cload = v[3], EA = v[4], Offs = v[5];
    const double PHIa = v[6], PHIb = v[7], RDS = v[8];
    // Common denominator of the offset terms. With EA = 1000, PHIa = 100, PHIb = 1e9 and RDS = 1e7
    // it is about 1.01e16.
    const double G = (EA + 2) * PHIa * PHIb + (5 * PHIa + PHIb) * RDS;

    double* A = d->A.data;
    std::memset(A, 0, sizeof(double) * d->A.count);
    // Each state decays on its own resistance times capacitance: PHIa = 100 and C0 = 2e-12 give
    // 2e-10 s, so the element is -5e9.
    A[0 * 4 + 0] = -1 / (PHIa * C0);
    A[1 * 4 + 1] = -1 / (PHIa * C1);
    A[2 * 4 + 2] = -1 / (RDS * C2);
    A[3 * 4 + 3] = -1 / (PHIb * Cload);

    double* B = d->B.data;
    std::memset(B, 0, sizeof(double) * d->B.count);
    // Column 2 belongs to the unit input, so Offs acts as a constant drive.
    B[0 * 3 + 2] = -EA * Offs * (PHIb + 2 * PHIa) / (C0 * G);
    B[1 * 3 + 0] = 1 / (PHIa * C1);
    B[1 * 3 + 2] = -EA * Offs * (PHIa + PHIb) / (C1 * G);
    B[3 * 3 + 0] = -1 / (PHIb * Cload);

    double* C = d->C.data;
    std::memset(C, 0, sizeof(double) * d->C.count);
    // State 3 settles at minus IN, because its A and B elements are equal; the -1 here turns the
    // sign back for V(OUT).
    C[0 * 4 + 3] = -1;
    C[1 * 4 + 3] = -PHIa * RDS / G;
    C[2 * 4 + 2] = 1;

    double* D = d->D.data;
    std::memset(D, 0, sizeof(double) * d->D.count);
    D[1 * 3 + 2] = EA * Offs * PHIa * PHIb / G;
    D[2 * 3 + 2] = 2 * EA * Offs * PHIa * PHIb / G;

    double* X = d->AUX_X.data;
    std::memset(X, 0, sizeof(double) * d->AUX_X.count);
    // The identity makes the auxiliary rows the four states themselves, with no input share in
    // AUX_U.
    for (int i = 0; i < 4; ++i) X[i * 4 + i] = 1;
    std::memset(d->AUX_U.data, 0, sizeof(double) * d->AUX_U.count);

    const double capacitances[4] = {C0, C1, C2, Cload};
    for (int i = 0; i < 4; ++i) {
        d->scale_coefficients.data[i] = capacitances[i];
        d->ESE.data[i] = capacitances[i];
    }

    double* P = d->DXP.data;
    std::memset(P, 0, sizeof(double) * d->DXP.count);
    for (int i = 0; i < 4; ++i) P[i * 4 + i] = 1;
}

void Quenby_Integrator1_NI_hook(DrimModelDescriptor*, std::int32_t, double*) {}
