// The sigma-delta netlist's binding of its model instance and output slots, the same in every build.
#include "Integrator2_NI.h"
#include "User/drim.h"
#include "sd1_netlist.h"
#include "sd1_state.h"

void netlist_register_model() {
    drim_register_instance(3, "Integrator2_NI", Integrator2_NI, &sd1__sdparm, &sd1.offset, &sd1.feedback,
                           &sd1.signal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0);
    for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
}
