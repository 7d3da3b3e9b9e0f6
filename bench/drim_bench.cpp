// Cost of an unchanged model step and of a rebuild, for a model of Tarsin's size (5 states, 3 inputs, 3 outputs).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "User/drim_step.h"
#include "../tests/unit/User/drim_models.h"

// Heap allocations made by the measured loops, counted through malloc.
static long allocations = 0;
static bool counting = false;
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    if (counting) ++allocations;
    return __libc_malloc(size);
}

namespace {

struct Model {
    drim_models::Bench bench;
    DrimInstance* s;
    Model() {
        s = drim_new_instance(drim_models::integrator(), "Integrator2_NI");
        for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
        bench.bind(s);
        bench.inputs[0] = 0.001;
        bench.inputs[1] = 1.0;
        bench.inputs[2] = 0.3;
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);  // the first, full build
    }
};

void report_allocations(benchmark::State& state) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void UnchangedStep(benchmark::State& state) {
    Model model;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        model.bench.inputs[1] = -model.bench.inputs[1];
        DRIM_STEP_Tminus(model.s);
        DRIM_STEP_Tplus(model.s);
        benchmark::DoNotOptimize(model.bench.targets[0]);
    }
    counting = false;
    report_allocations(state);
}
BENCHMARK(UnchangedStep);

// Both switch resistances exchange their values: fill_matrices, the inverse,
// the exponential and drim_B, as at every clock edge of Tarsin.
void RebuildStep(benchmark::State& state) {
    Model model;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        std::swap(model.bench.parameters[8], model.bench.parameters[9]);
        DRIM_STEP_Tminus(model.s);
        DRIM_STEP_Tplus(model.s);
        benchmark::DoNotOptimize(model.bench.targets[0]);
    }
    counting = false;
    report_allocations(state);
}
BENCHMARK(RebuildStep);

// The same unchanged step through the general matrix path.
void UnchangedStepGeneralPath(benchmark::State& state) {
    Model model;
    model.s->kernel = nullptr;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        model.bench.inputs[1] = -model.bench.inputs[1];
        DRIM_STEP_Tminus(model.s);
        DRIM_STEP_Tplus(model.s);
        benchmark::DoNotOptimize(model.bench.targets[0]);
    }
    counting = false;
    report_allocations(state);
}
BENCHMARK(UnchangedStepGeneralPath);

}  // namespace

BENCHMARK_MAIN();
