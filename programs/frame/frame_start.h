// The opening of every generated main routine: phase 2 (ping list, start-up) and the seed of phase 3.
#ifndef TAVO_FRAME_FRAME_START_H
#define TAVO_FRAME_FRAME_START_H

// Phase 2: the program's ping list (forced; none when ping_list is null) and
// tavo_startup; then phase 3 with the engine seeded from random_seed.
void frame_start(void (*ping_list)(int force));

#endif
