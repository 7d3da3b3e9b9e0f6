// Model descriptors for the engine's tests and benchmark: hand-made ones, and Tarsin's integrator as it is generated.
#ifndef TAVO_TESTS_DRIM_MODELS_H
#define TAVO_TESTS_DRIM_MODELS_H

#include <cstring>
#include <vector>

#include "User/drim_model.h"
#include "Integrator2_NI.h"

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
