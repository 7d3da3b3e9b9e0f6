// Morvel: the earlier build of the sigma-delta modulator, with a 4-term Blackman-Harris window.
#include "sd1_netlist.h"

int main(int, char**) { sd1_main(); }
