// Hand-made model descriptors for the engine's tests and benchmark.
#ifndef TAVO_TESTS_DRIM_MODELS_H
#define TAVO_TESTS_DRIM_MODELS_H

#include <cstring>
#include <vector>

#include "User/drim_model.h"

namespace drim_models {

// Instances of a test stay reachable to the end of the process, as the
// engine's own instances do through the binding table.
inline DrimInstance* kept_instance(DrimModelDescriptor* descriptor, const char* name) {
    static std::vector<DrimInstance*>* instances = new std::vector<DrimInstance*>;
    instances->push_back(drim_new_instance(descriptor, name));
    return instances->back();
}

inline char* text(const char* s) {
    char* copy = new char[std::strlen(s) + 1];
    std::strcpy(copy, s);
    return copy;
}

// Replaces a text of a descriptor with a copy of s.
inline void retext(char*& field, const char* s) {
    delete[] field;
    field = text(s);
}

inline char** names(std::initializer_list<const char*> list) {
    char** table = new char*[list.size() + 1]();
    int i = 0;
    for (const char* s : list) table[i++] = text(s);
    return table;
}

inline void array(DrimArray& a, int count) {
    a.count = count;
    a.data = new double[count > 0 ? count : 1]();
}

// A descriptor with the sizes set and every array allocated and zero.
inline DrimModelDescriptor* blank(const char* name, int inputs, int unit_input, int n, int aux, int k, int a,
                                  int b, int c, int d, int energy, int parameters, int capacitances) {
    static std::vector<DrimModelDescriptor*>* descriptors = new std::vector<DrimModelDescriptor*>;
    DrimModelDescriptor* x = new DrimModelDescriptor();
    descriptors->push_back(x);
    x->model_name = text(name);
    x->model_file = text(name);
    x->page = text("Page 1");
    x->stamp = text("today generated with release 1");
    x->schematic = text("");
    x->banner = text("test");
    x->code = text("fasl");
    x->unit_input = unit_input;
    x->input_count = inputs;
    x->output_count = a + b + c + d + (energy ? 1 : 0);
    x->parameter_count = parameters;
    x->m = inputs + (unit_input ? 1 : 0);
    x->n = n;
    x->aux_rows = aux;
    x->k = k;
    x->a = a;
    x->k2 = k;
    x->b = b;
    x->c = c;
    x->d = d;
    x->energy_output = energy;
    x->capacitance_count = capacitances;
    x->raw_values = new double[parameters + 1]();
    x->raw_copy = new double[parameters + 1]();
    x->values = new double[parameters + 1]();
    x->built_values = new double[parameters + 1]();
    x->output_values = new double[x->output_count + 1]();
    array(x->A, n * n);
    array(x->B, n * x->m);
    array(x->C, a * n);
    array(x->D, a * x->m);
    array(x->AUX_X, aux * n);
    array(x->AUX_U, aux * x->m);
    array(x->scale_coefficients, k);
    array(x->ESE, k);
    array(x->DXP, n * k);
    x->e_rows.count = b;
    x->e_rows.entries = new DrimRowEntry[b + 1]();
    x->product_rows.count = 2 * c;
    x->product_rows.rows = new std::int32_t[2 * c + 1]();
    x->scaled_rows.count = d;
    x->scaled_rows.entries = new DrimRowEntry[d + 1]();
    x->energy_rows.count = k;
    x->energy_rows.rows = new std::int32_t[k + 1]();
    x->input_names = new char*[inputs + 1]();
    for (int i = 0; i < inputs; ++i) x->input_names[i] = text(("u" + std::to_string(i)).c_str());
    x->output_names = new char*[x->output_count + 1]();
    for (int i = 0; i < x->output_count; ++i) x->output_names[i] = text(("V(y" + std::to_string(i) + ")").c_str());
    x->parameter_names = new char*[parameters + 1]();
    for (int i = 0; i < parameters; ++i) x->parameter_names[i] = text(("p" + std::to_string(i)).c_str());
    x->extra_names = new char*[1]();
    x->eval_parameters = [](DrimModelDescriptor*, std::int32_t, double*) {};
    return x;
}

// Calls of the closed-form model's fill_matrices.
inline int& oscillator_fills() {
    static int count = 0;
    return count;
}

// x0'' + 3 x0' + 2 x0 = g u with x1 = x0': A = [[0, 1], [-2, -3]], B = [0, g],
// poles -1 and -2. Parameters C1 (a capacitance across x0) and g. Outputs:
// y0 = x0, hold error of x0 (flag given), x0 * x1, 0.5 C1 x0^2 (scaled) and the
// stored energy 0.5 C1 x0^2.
inline void oscillator_matrices(DrimModelDescriptor* x) {
    ++oscillator_fills();
    const double c1 = x->values[0], g = x->values[1];
    double* A = x->A.data;
    A[0] = 0; A[1] = 1; A[2] = -2; A[3] = -3;
    x->B.data[0] = 0;
    x->B.data[1] = g;
    x->C.data[0] = 1;
    x->C.data[1] = 0;
    x->D.data[0] = 0;
    double* aux = x->AUX_X.data;  // rows x0, x1
    aux[0] = 1; aux[1] = 0; aux[2] = 0; aux[3] = 1;
    x->scale_coefficients.data[0] = c1;
    x->ESE.data[0] = c1;
    x->DXP.data[0] = 1;
    x->DXP.data[1] = 0;
}

inline DrimModelDescriptor* oscillator(int e_flag = 0) {
    DrimModelDescriptor* x = blank("Oscillator", 1, 0, 2, 2, 1, 1, 1, 1, 1, 1, 2, 1);
    x->fill_matrices = oscillator_matrices;
    x->e_rows.entries[0] = DrimRowEntry{e_flag, 0};
    x->product_rows.rows[0] = 1;  // x0
    x->product_rows.rows[1] = 2;  // x1
    x->scaled_rows.entries[0] = DrimRowEntry{0x200, 1};
    x->energy_rows.rows[0] = 1;
    return x;
}

// The sizes and matrices of Tarsin's switched-capacitor integrator: 5
// states, 3 inputs, 3 outputs, 10 parameters of which 6 capacitances.
inline void integrator_matrices(DrimModelDescriptor* x) {
    const double* v = x->values;
    const double C_11 = v[0], C_12 = v[1], C_2 = v[2], C_3 = v[3], C_a = v[4], C_o = v[5], Gm = v[6], Gds = v[7],
                 PHIa = v[8], PHIb = v[9];
    const double Q = (C_2 + C_a) * C_o + C_2 * C_a;
    const double R = PHIb * Q * PHIa * PHIa + PHIb * PHIb * PHIa * Q;
    double* A = x->A.data;
    for (int i = 0; i < 25; ++i) A[i] = 0;
    A[0 * 5 + 0] = -(PHIa + PHIb) / (2 * C_11 * PHIa * PHIb);
    A[0 * 5 + 4] = -0.5 / (PHIb * C_11);
    A[1 * 5 + 1] = -(PHIa + PHIb) / (2 * C_12 * PHIa * PHIb);
    A[1 * 5 + 4] = -0.5 / (PHIb * C_12);
    A[2 * 5 + 0] = A[2 * 5 + 1] = -C_o / (2 * Q * PHIb);
    A[2 * 5 + 2] = -C_a * (Gds * PHIa + 1) / (PHIa * Q);
    A[2 * 5 + 3] = -C_a / (PHIa * Q);
    A[2 * 5 + 4] = (((Gds + Gm) * C_a * PHIa * PHIa + (C_a - 2 * C_o) * PHIa) * PHIb +
                    ((Gds + Gm) * C_a * PHIa + C_a) * PHIb * PHIb - C_o * PHIa * PHIa) / R;
    A[3 * 5 + 2] = -1 / (C_3 * PHIa);
    A[3 * 5 + 3] = -(PHIa + PHIb) / (PHIb * C_3 * PHIa);
    A[3 * 5 + 4] = 1 / (C_3 * PHIa);
    A[4 * 5 + 0] = A[4 * 5 + 1] = -(C_o + C_2) / (2 * Q * PHIb);
    A[4 * 5 + 2] = C_2 * (Gds * PHIa + 1) / (PHIa * Q);
    A[4 * 5 + 3] = C_2 / (PHIa * Q);
    A[4 * 5 + 4] = ((-C_2 * (Gds + Gm) * PHIa * PHIa - (2 * C_o + 3 * C_2) * PHIa) * PHIb +
                    (-C_2 * (Gds + Gm) * PHIa - C_2) * PHIb * PHIb - (C_o + C_2) * PHIa * PHIa) / R;
    double* B = x->B.data;
    for (int i = 0; i < 15; ++i) B[i] = 0;
    B[0 * 3 + 1] = 0.5 / (C_11 * PHIa);
    B[1 * 3 + 2] = 0.5 / (C_12 * PHIa);
    B[2 * 3 + 0] = -C_a * Gm / Q;
    B[2 * 3 + 1] = B[2 * 3 + 2] = C_o / (2 * Q * (PHIa + PHIb));
    B[4 * 3 + 0] = Gm * C_2 / Q;
    B[4 * 3 + 1] = B[4 * 3 + 2] = (C_2 + C_o) / (2 * Q * (PHIa + PHIb));
    double* C = x->C.data;
    for (int i = 0; i < 15; ++i) C[i] = 0;
    C[0 * 5 + 3] = 1;
    C[1 * 5 + 4] = 1;
    C[2 * 5 + 2] = -1;
    C[2 * 5 + 4] = 1;
    double* aux = x->AUX_X.data;
    for (int i = 0; i < 30; ++i) aux[i] = 0;
    for (int i = 0; i < 5; ++i) aux[i * 5 + i] = 1;
    aux[5 * 5 + 2] = -1;
    aux[5 * 5 + 4] = 1;
    const double caps[6] = {C_11, C_12, C_2, C_3, C_a, C_o};
    for (int i = 0; i < 6; ++i) x->scale_coefficients.data[i] = x->ESE.data[i] = caps[i];
    double* dxp = x->DXP.data;
    for (int i = 0; i < 30; ++i) dxp[i] = 0;
    dxp[0 * 6 + 0] = 1;
    dxp[1 * 6 + 1] = 1;
    dxp[3 * 6 + 3] = 1;
    dxp[2 * 6 + 2] = C_2 * (C_o + C_a) / Q;
    dxp[2 * 6 + 4] = C_a * C_o / Q;
    dxp[2 * 6 + 5] = -C_a * C_o / Q;
    dxp[4 * 6 + 2] = C_2 * C_o / Q;
    dxp[4 * 6 + 4] = C_a * (C_o + C_2) / Q;
    dxp[4 * 6 + 5] = C_2 * C_o / Q;
}

inline DrimModelDescriptor* integrator() {
    DrimModelDescriptor* x = blank("Integrator2_NI", 3, 0, 5, 6, 6, 3, 0, 0, 0, 0, 10, 6);
    x->fill_matrices = integrator_matrices;
    for (int i = 0; i < 6; ++i) x->energy_rows.rows[i] = 3 + i;
    const char* outputs[3] = {"V(Out)", "V(A)", "V(B)"};
    for (int i = 0; i < 3; ++i) retext(x->output_names[i], outputs[i]);
    const char* inputs[3] = {"Offs", "Vin1", "Vin2"};
    for (int i = 0; i < 3; ++i) retext(x->input_names[i], inputs[i]);
    const char* params[10] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};
    for (int i = 0; i < 10; ++i) retext(x->parameter_names[i], params[i]);
    return x;
}

// Tarsin's parameter values, switch closed on PHIa.
inline const double* integrator_values() {
    static const double values[10] = {5e-12, 5e-12, 5e-12, 5e-13, 2e-13, 4e-13,
                                      0.00029999742852197586, 2.5999999999700003e-8, 1000.0, 1e9};
    return values;
}

// Binds an instance to caller-owned storage without the registration.
struct Bench {
    double h = 5e-10;
    double inputs[12] = {};
    double* input_ptrs[12] = {};
    double parameters[16] = {};
    double* parameter_ptrs[16] = {};
    double targets[64] = {};
    double* target_ptrs[64] = {};
    void bind(DrimInstance* s) {
        for (int i = 0; i < 12; ++i) input_ptrs[i] = &inputs[i];
        for (int i = 0; i < 16; ++i) parameter_ptrs[i] = &parameters[i];
        for (int i = 0; i < 64; ++i) target_ptrs[i] = &targets[i];
        s->h_source = &h;
        s->input_sources = input_ptrs;
        s->parameter_sources = parameter_ptrs;
        s->output_targets = target_ptrs;
    }
};

}  // namespace drim_models

#endif
