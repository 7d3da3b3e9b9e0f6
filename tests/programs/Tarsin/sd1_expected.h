// What the builds of the sigma-delta netlist print alike: the model report and the end of a run.
#ifndef TAVO_TESTS_SD1_EXPECTED_H
#define TAVO_TESTS_SD1_EXPECTED_H

#include <string>
#include <vector>

#include "support/program_output.h"

// The model report of instance 0 of Integrator2_NI at registration.
inline std::vector<std::string> sd1_model_report() {
    // Each element is one line of the report without its newline, and the blanks that pad the
    // parameter lines are part of the text. Parameter #1 is element 0 of the descriptor's values.
    // Values are printed with six digits and a scale letter, so the Gm of 0.00029999742852197586
    // reads 299.997 u and a C_3 of 5e-13 reads 500.000 f. PHIa and PHIb read zero here, not the
    // 1000 and 1e9 that the matrix tests put in.
    return {
        "TAVO Debug Information:     (           drim[0])  function 'Integrator2_NI()'",
        "",
        " [ Integrator2_NI       ]     - model file     -",
        "",
        " [ Integrator2_NI       ]     \"Integrator2_NI\"",
        "",
        " [ Integrator2_NI       ]     - initialization -",
        "",
        " [ Integrator2_NI       ]     DRIM computing rate   = (1 / 500.0 ps) =  2.000 GHz",
        " [ Integrator2_NI       ]     inputs        { Offs, Vin1, Vin2 }",
        " [ Integrator2_NI       ]     outputs       { V@Out, V@A, V@B }",
        " [ Integrator2_NI       ]     parameters    { C_11, C_12, C_2, C_3, C_a, C_o, Gm, Gds, PHIa, PHIb }",
        " [ Integrator2_NI       ]     parameter  #1                      sd1__Ci =  5.00000 p  ->   C_11                     ",
        " [ Integrator2_NI       ]     parameter  #2                      sd1__Cj =  5.00000 p  ->   C_12                     ",
        " [ Integrator2_NI       ]     parameter  #3                      sd1__Cs =  5.00000 p  ->   C_2                      ",
        " [ Integrator2_NI       ]     parameter  #4                      sd1__Cc =  500.000 f  ->   C_3                      ",
        " [ Integrator2_NI       ]     parameter  #5                     sd1__Aca =  200.000 f  ->   C_a                      ",
        " [ Integrator2_NI       ]     parameter  #6                     sd1__Aco =  400.000 f  ->   C_o                      ",
        " [ Integrator2_NI       ]     parameter  #7                     sd1__Agm =  299.997 u  ->   Gm                       ",
        " [ Integrator2_NI       ]     parameter  #8                    sd1__Agds =  26.0000 n  ->   Gds                      ",
        " [ Integrator2_NI       ]     parameter  #9                    sd1__Phi1 =  0.00000    ->   PHIa                     ",
        " [ Integrator2_NI       ]     parameter  #10                   sd1__Phi2 =  0.00000    ->   PHIb                     ",
        "",
    };
}

// From the progress line of the one packet to "Normal Termination".
inline std::vector<std::string> sd1_run_end(const char* seed_line, long long tag, const char* compiler_line,
                                            const char* netlist_line) {
    // The three text arguments and the tag are what a caller supplies; the rest is fixed. The
    // pointers must not be null, because each becomes a std::string. The index is one more than
    // the packet's 65535005, and at 500 ps a step that gives 32.7675 ms. The tag is right-aligned
    // in 25 columns. The stopwatch line holds the zero time that mask_stopwatch_text writes, so a
    // run's text has to be masked before it is compared with this one.
    return {
        "TAVO Tools Information:     (            fft[0]) Process  # 000      <- 65535005" + std::string(40, ' '),
        "",
        "",
        seed_line,
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        compiler_line,
        "",
        netlist_line,
        "",
        " ****  Simulator Time   :                32.7675 ms ****",
        " ****  Simulator Index  :                65 535 006 ****",
        " ****  Tool Index       :                         1 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       ->  stdout                             [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
}

#endif
