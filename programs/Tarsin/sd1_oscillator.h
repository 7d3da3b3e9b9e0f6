// The sine source of the sigma-delta netlist run ahead of the loop in blocks, its two registers kept in the FPU.
#ifndef TAVO_SD1_OSCILLATOR_H
#define TAVO_SD1_OSCILLATOR_H

// Passes of one block: the recursion reads nothing else, and a tight loop
// keeps its two long double registers in the FPU instead of storing and
// reloading them around the model's step.
constexpr int SD1_OSC_BLOCK = 100;

// Advances the oscillator count times from (cur, prev), each pass in the
// loop's order; signals (when not null) receives amplitude x the value
// before each advance, converted to double.
inline void sd1_oscillate(long double& cur, long double& prev, long double coefficient, double amplitude,
                          double* signals, int count) {
    long double c = cur, p = prev;
    for (int i = 0; i < count; ++i) {
        const long double s = c;
        c = coefficient * s - p;
        p = s;
        if (signals) signals[i] = static_cast<double>(amplitude * s);
    }
    cur = c;
    prev = p;
}

#endif
