// The generated state-space model Quenby_Integrator1_NI: the offset-compensated switched-capacitor integrator.
#ifndef TAVO_MODEL_QUENBY_INTEGRATOR1_NI_H
#define TAVO_MODEL_QUENBY_INTEGRATOR1_NI_H

#include "User/drim_model.h"

// The factory: a new descriptor, filled, with its SCHEMATIC shape checked.
DrimModelDescriptor* Quenby_Integrator1_NI();
void Quenby_Integrator1_NI_set_names(DrimModelDescriptor* d);
// Every coefficient array from the nine parameter values.
void Quenby_Integrator1_NI_matrices(DrimModelDescriptor* d);
void Quenby_Integrator1_NI_hook(DrimModelDescriptor* d, std::int32_t count, double* values);

#endif
