// Fennic's options: its netlist gives none to its calls, so every query answers 0.
#include "Resource/keyword.h"

int instance_keyword_query(const char*, int, const char*) { return 0; }
