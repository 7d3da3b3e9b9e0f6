// Tarsin: the first-order sigma-delta modulator and its spectrum.
#include "sd1_netlist.h"

int main(int, char**) { sd1_main(); }
