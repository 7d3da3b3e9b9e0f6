// The spectrum tool itool_fft and its audiometric filter.
#ifndef TAVO_TOOL_FFT1_H
#define TAVO_TOOL_FFT1_H

#include "Tool/audiometric.h"

#endif
