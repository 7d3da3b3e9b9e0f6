// The generated state-space model Integrator2_NI: the non-inverting delayed switched-capacitor integrator.
#ifndef TAVO_MODEL_INTEGRATOR2_NI_H
#define TAVO_MODEL_INTEGRATOR2_NI_H

#include "User/drim_model.h"

// The factory: a new descriptor, filled, with its SCHEMATIC shape checked.
DrimModelDescriptor* Integrator2_NI();
void Integrator2_NI_set_names(DrimModelDescriptor* d);
// Every coefficient array from the ten parameter values.
void Integrator2_NI_matrices(DrimModelDescriptor* d);
void Integrator2_NI_hook(DrimModelDescriptor* d, std::int32_t count, double* values);

#endif
