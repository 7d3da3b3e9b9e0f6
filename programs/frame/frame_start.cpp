// The opening of every generated main routine: phase 2 (ping list, start-up) and the seed of phase 3.
#include "frame_start.h"

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "program.h"
#include "tavo.h"

void frame_start(void (*ping_list)(int force)) {
    run_phase = PHASE_PRE_INIT;
    if (ping_list) ping_list(1);
    tavo_startup();
    run_phase = PHASE_INIT_1;
    effective_seed = rand_engine.seed(random_seed);
}
