// The generated state-space model Integrator2_NI: the non-inverting delayed switched-capacitor integrator.
#include "Integrator2_NI.h"

#include <cstring>

#include "User/drim_model_alloc.h"

namespace {

// Builds the descriptor of a linear model with five states, three inputs and three outputs, and
// computes its coefficients. The factory allocates through helpers that take the model and field
// name, then copies the names in and checks the schematic. The matrix routine, reached through
// fill_matrices, turns the ten parameter values into the row-by-row matrices. Six capacitances
// share five states, because the voltage on C_o is the difference of two others, and this shapes
// AUX_X and DXP.
const char* const MODEL = "Integrator2_NI";

const char* const input_names[] = {"Offs", "Vin1", "Vin2"};
const char* const output_names[] = {"V(Out)", "V(A)", "V(B)"};
// Position is what counts: the matrix routine reads v[0] to v[9] in this order.
const char* const parameter_names[] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};

}  // namespace

DrimModelDescriptor* Integrator2_NI() {
    DrimModelDescriptor* d = drim_model_descriptor(MODEL);
    d->model_name = drim_model_text_copy(MODEL, "model_name", "Integrator2_NI");
    d->model_file = drim_model_text_copy(MODEL, "model_file", "Integrator2_NI");
    d->page = drim_model_text_copy(MODEL, "page", "Page 1");
    d->stamp = drim_model_text_copy(MODEL, "stamp", "Wed May  8 17:51:30 2019 generated with release 3.16");
    d->schematic = drim_model_text_copy(
        MODEL, "schematic", "Non Inverting Delayed SWC Integrator      a linear description for DRIM simulation  ");
    // The schematic text is 84 characters, two rows of this width.
    d->swidth = 42;
    d->banner = drim_model_text_copy(MODEL, "banner", "DRIM model generator: linear MIMO state-space description");
    d->code = drim_model_text_copy(MODEL, "code", "fasl");
    d->rub_mode = 0;
    d->debug_count = 0;
    // The offset is a named input here, so m equals input_count and no constant column is added.
    d->unit_input = 0;
    d->max_iterations = 0;
    d->input_names = drim_model_name_table(MODEL, "input_names", 3);
    d->output_names = drim_model_name_table(MODEL, "output_names", 3);
    d->parameter_names = drim_model_name_table(MODEL, "parameter_names", 10);
    d->extra_names = drim_model_name_table(MODEL, "extra_names", 1);
    d->input_count = 3;
    d->output_count = 3;
    d->parameter_count = 10;
    d->extra_count = 0;
    d->m = 3;
    d->n = 5;
    // One row more than the states: six capacitor voltages are derived from five states.
    d->aux_rows = 6;
    d->k = 6;
    d->a = 3;
    d->k2 = 6;
    d->b = 0;
    d->c = 0;
    d->d = 0;
    d->energy_output = 0;
    d->capacitance_count = 6;
    d->raw_values = drim_model_zero_doubles(MODEL, "raw_values", 10);
    d->raw_copy = drim_model_zero_doubles(MODEL, "raw_copy", 10);
    d->values = drim_model_zero_doubles(MODEL, "values", 10);
    d->built_values = drim_model_zero_doubles(MODEL, "built_values", 10);
    d->fill_matrices = Integrator2_NI_matrices;
    d->output_values = drim_model_zero_doubles(MODEL, "output_values", 3);
    d->eval_parameters = Integrator2_NI_hook;
    // Sizes follow from n = 5, m = 3, three outputs and six auxiliary rows: AUX_X is 6 x 5, AUX_U
    // 6 x 3 and DXP 5 x 6.
    d->A = drim_model_zero_array(MODEL, "A", 25);
    d->B = drim_model_zero_array(MODEL, "B", 15);
    d->C = drim_model_zero_array(MODEL, "C", 15);
    d->D = drim_model_zero_array(MODEL, "D", 9);
    d->AUX_X = drim_model_zero_array(MODEL, "AUX_X", 30);
    d->AUX_U = drim_model_zero_array(MODEL, "AUX_U", 18);
    d->scale_coefficients = drim_model_zero_array(MODEL, "scale_coefficients", 6);
    d->ESE = drim_model_zero_array(MODEL, "ESE", 6);
    d->DXP = drim_model_zero_array(MODEL, "DXP", 30);
    d->e_rows = drim_model_row_entries(MODEL, "e_rows", 0);
    d->product_rows = drim_model_row_list(MODEL, "product_rows", 0);
    d->scaled_rows = drim_model_row_entries(MODEL, "scaled_rows", 0);
    d->energy_rows = drim_model_row_list(MODEL, "energy_rows", 6);
    d->reserved = 0;
    Integrator2_NI_set_names(d);
    drim_check_schematic(d);
    return d;
}

void Integrator2_NI_set_names(DrimModelDescriptor* d) {
    for (int i = 0; i < 3; ++i) d->input_names[i] = drim_model_text_copy(MODEL, "input_names", input_names[i]);
    for (int i = 0; i < 3; ++i) d->output_names[i] = drim_model_text_copy(MODEL, "output_names", output_names[i]);
    for (int i = 0; i < 10; ++i)
        d->parameter_names[i] = drim_model_text_copy(MODEL, "parameter_names", parameter_names[i]);
    // These three lists have a count of 0, yet element 0 is written, so their allocation has to
    // provide one slot.
    d->e_rows.entries[0] = DrimRowEntry{0, 0};
    d->product_rows.rows[0] = 0;
    d->scaled_rows.entries[0] = DrimRowEntry{0, 0};
    for (int i = 0; i < 6; ++i) d->energy_rows.rows[i] = 3 + i;
}

// Each array is cleared or wholly rewritten, so a repeated call keeps nothing old. The
// capacitances and both switch resistances must be nonzero before the call, since they end up in
// divisors.
void Integrator2_NI_matrices(DrimModelDescriptor* d) {
    const double* v = d->values;
    const double C_11 = v[0], C_12 = v[1], C_2 = v[2], C_3 = v[3], C_a = v[4], C_o = v[5];
    const double Gm = v[6], Gds = v[7], PHIa = v[8], PHIb = v[9];
    // Sum of the pairwise products of the three capacitances that form a loop. C_2 = 5e-12, C_a =
    // 2e-13 and C_o = 4e-13 give 3.08e-24.
    const double Q = (C_2 + C_a) * C_o + C_2 * C_a;
    // Squares are one factor each, as the formulas write them.
    const double PHIa2 = PHIa * PHIa, PHIb2 = PHIb * PHIb;
    // Equals PHIa * PHIb * (PHIa + PHIb) * Q, the common denominator of the two long elements in
    // column 4.
    const double R = PHIb * Q * PHIa2 + PHIb2 * PHIa * Q;

    double* A = d->A.data;
    std::memset(A, 0, sizeof(double) * d->A.count);
    // Both switches load the capacitor in parallel. For 1000 and 1e9 with C_11 = 5e-12 the element
    // is about -1e8, a time constant of 10 ns.
    A[0 * 5 + 0] = -(PHIa + PHIb) / (2 * C_11 * PHIa * PHIb);
    A[0 * 5 + 4] = -0.5 / (PHIb * C_11);
    A[1 * 5 + 1] = -(PHIa + PHIb) / (2 * C_12 * PHIa * PHIb);
    A[1 * 5 + 4] = -0.5 / (PHIb * C_12);
    A[2 * 5 + 0] = -C_o / (2 * Q * PHIb);
    A[2 * 5 + 1] = -C_o / (2 * Q * PHIb);
    A[2 * 5 + 2] = -C_a * (Gds * PHIa + 1) / (PHIa * Q);
    A[2 * 5 + 3] = -C_a / (PHIa * Q);
    // The transconductance part reduces to C_a * (Gds + Gm) / Q; its counterpart in row 4 reduces
    // to -C_2 * (Gds + Gm) / Q.
    A[2 * 5 + 4] = (((Gds + Gm) * C_a * PHIa2 + (C_a - 2 * C_o) * PHIa) * PHIb +
                    ((Gds + Gm) * C_a * PHIa + C_a) * PHIb2 - C_o * PHIa2) /
                   R;
    // Row 3 pulls C_3 through PHIa towards state 4 minus state 2, which is V(B), and through PHIb
    // towards zero.
    A[3 * 5 + 2] = -1 / (C_3 * PHIa);
    A[3 * 5 + 3] = -(PHIa + PHIb) / (PHIb * C_3 * PHIa);
    A[3 * 5 + 4] = 1 / (C_3 * PHIa);
    A[4 * 5 + 0] = -(C_o + C_2) / (2 * Q * PHIb);
    A[4 * 5 + 1] = -(C_o + C_2) / (2 * Q * PHIb);
    A[4 * 5 + 2] = C_2 * (Gds * PHIa + 1) / (PHIa * Q);
    A[4 * 5 + 3] = C_2 / (PHIa * Q);
    A[4 * 5 + 4] = ((-C_2 * (Gds + Gm) * PHIa2 - (2 * C_o + 3 * C_2) * PHIa) * PHIb +
                    (-C_2 * (Gds + Gm) * PHIa - C_2) * PHIb2 - (C_o + C_2) * PHIa2) /
                   R;

    double* B = d->B.data;
    std::memset(B, 0, sizeof(double) * d->B.count);
    B[0 * 3 + 1] = 0.5 / (C_11 * PHIa);
    B[1 * 3 + 2] = 0.5 / (C_12 * PHIa);
    // Offs enters through Gm alone, with opposite signs in rows 2 and 4.
    B[2 * 3 + 0] = -C_a * Gm / Q;
    B[2 * 3 + 1] = C_o / (2 * Q * (PHIa + PHIb));
    B[2 * 3 + 2] = C_o / (2 * Q * (PHIa + PHIb));
    B[4 * 3 + 0] = Gm * C_2 / Q;
    B[4 * 3 + 1] = (C_2 + C_o) / (2 * Q * (PHIa + PHIb));
    B[4 * 3 + 2] = (C_2 + C_o) / (2 * Q * (PHIa + PHIb));

    double* C = d->C.data;
    std::memset(C, 0, sizeof(double) * d->C.count);
    C[0 * 5 + 3] = 1;
    C[1 * 5 + 4] = 1;
    // V(B) is the same difference of states as the last row of AUX_X, the voltage on C_o.
    C[2 * 5 + 2] = -1;
    C[2 * 5 + 4] = 1;

    std::memset(d->D.data, 0, sizeof(double) * d->D.count);

    double* X = d->AUX_X.data;
    std::memset(X, 0, sizeof(double) * d->AUX_X.count);
    // Five rows copy the states; the sixth is the dependent voltage, state 4 minus state 2.
    for (int i = 0; i < 5; ++i) X[i * 5 + i] = 1;
    X[5 * 5 + 2] = -1;
    X[5 * 5 + 4] = 1;
    std::memset(d->AUX_U.data, 0, sizeof(double) * d->AUX_U.count);

    // The order must match the rows of AUX_X and the columns of DXP.
    const double capacitances[6] = {C_11, C_12, C_2, C_3, C_a, C_o};
    for (int i = 0; i < 6; ++i) {
        d->scale_coefficients.data[i] = capacitances[i];
        d->ESE.data[i] = capacitances[i];
    }

    double* P = d->DXP.data;
    std::memset(P, 0, sizeof(double) * d->DXP.count);
    // The stride is 6 here, one column per capacitance. DXP maps the six voltages back to the five
    // states, so DXP times AUX_X is the identity.
    P[0 * 6 + 0] = 1;
    P[1 * 6 + 1] = 1;
    P[3 * 6 + 3] = 1;
    // Rows 2 and 4 weight the loop voltages by capacitance. With the values used for Q above, this
    // element is about 0.974 and the next 0.026.
    P[2 * 6 + 2] = C_2 * (C_o + C_a) / Q;
    P[2 * 6 + 4] = C_a * C_o / Q;
    P[2 * 6 + 5] = -C_a * C_o / Q;
    P[4 * 6 + 2] = C_2 * C_o / Q;
    P[4 * 6 + 4] = C_a * (C_o + C_2) / Q;
    P[4 * 6 + 5] = C_2 * C_o / Q;
}

void Integrator2_NI_hook(DrimModelDescriptor*, std::int32_t, double*) {}
