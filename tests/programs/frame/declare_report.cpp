// The frame's block of a declare part's failed check, on its own.
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "declare_report.h"
#include "support/capture.h"

namespace {

// The lines in the order given, after the title; the run ends in the phase of
// the declare part.
TEST(DeclareError, PrintsTheTitleAndTheLinesInTheirOrderAndEndsTheRun) {
    const ChildResult r = run_in_child([] {
        run_phase = PHASE_INIT_1;
        declare_error(" -> at line  10 of main netlist\n", " -> at line  27 of \"fennic.net\"\n",
                      " -> at line  18 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__k3 ]  is not satisfied!\n");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (declare)\n"
              " -> at line  10 of main netlist\n"
              " -> at line  27 of \"fennic.net\"\n"
              " -> at line  18 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n"
              "\n    Condition  [ 0.0<sd__k3 ]  is not satisfied!\n"
              "\n\n ****  ERROR detected during the 1st part of the initialization of the simulation.\n\n");
}

}  // namespace
