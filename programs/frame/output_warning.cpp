// The warning of phase 4 for a run that opened no explicit output.
#include "output_warning.h"

#include <cstdio>

#include "Resource/io.h"

void warn_if_no_explicit_output() {
    if (explicit_output == 0)
        std::fputs("\nTAVO Run Time Warning:      (        I/O stream) there is no explicit output from simulator.\n\n",
                   stderr);
}
