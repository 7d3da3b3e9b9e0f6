// The audiometric (A-weighting) filter of a packet's magnitude spectrum.
#include "audiometric.h"

#include "Resource/spectrum_weighting.h"

// Supplies the A-weighting curve as a table and hands it to the shared spectrum weighting, which
// does the work. The curve is 0 dB at 1000 Hz, so that bin keeps its magnitude. The far-off last
// row puts bins above 100 kHz next to an end gain.
const double audiometric_table[audiometric_rows][2] = {
    {0, -999},       {10, -70.4},     {12.5, -63.4},   {16, -56.7},     {20, -50.5},    {25, -44.7},
    {31.5, -39.4},   {40, -34.6},     {50, -30.2},     {63, -26.2},     {80, -22.5},    {100, -19.1},
    {125, -16.1},    {160, -13.4},    {200, -10.9},    {250, -8.6},     {315, -6.6},    {400, -4.8},
    {500, -3.2},     {630, -1.9},     {800, -0.8},     {1000, 0},       {1250, 0.6},    {1600, 1},
    {2000, 1.2},     {2500, 1.3},     {3150, 1.2},     {4000, 1},       {5000, 0.5},    {6300, -0.1},
    {8000, -1.1},    {10000, -2.5},   {12500, -4.3},   {16000, -6.6},   {20000, -9.3},  {25000, -12.4},
    {31500, -15.8},  {40000, -19.3},  {50000, -23.1},  {63000, -26.9},  {80000, -30.8}, {100000, -34.7},
    {1e35, -999}};

void audiometric_estimate(double* magnitudes, std::int32_t n, std::int32_t first_bin, std::int32_t end_bin) {
    // A bin at 100 Hz has -19.1 dB and is multiplied by about 0.111.
    weight_spectrum(audiometric_table, audiometric_rows, magnitudes, n, first_bin, end_bin);
}
