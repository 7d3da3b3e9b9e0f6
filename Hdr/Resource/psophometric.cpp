// The psophometric weighting filter of a packet's magnitude spectrum.
#include "psophometric.h"

#include "spectrum_weighting.h"

const double psophometric_table[psophometric_rows][2] = {
    {0, -999},    {16.66, -85}, {50, -63},   {100, -41},  {200, -21},   {300, -10.6}, {400, -6.3},
    {500, -3.6},  {600, -2},    {700, -0.9}, {800, 0},    {900, 0.6},   {1000, 1},    {1200, 0},
    {1400, -0.9}, {1600, -1.7}, {1800, -2.4}, {2000, -3}, {2500, -4.2}, {3000, -5.6}, {3500, -8.5},
    {4000, -15},  {4500, -25},  {5000, -36}, {6000, -43}, {8000, -60},  {1e35, -999}};

void psopho_estimate(double* magnitudes, std::int32_t n, std::int32_t first_bin, std::int32_t end_bin) {
    weight_spectrum(psophometric_table, psophometric_rows, magnitudes, n, first_bin, end_bin);
}
