// Cost of an unchanged model step and of a rebuild, for a model of Tarsin's size (5 states, 3 inputs, 3 outputs).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "User/drim.h"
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
        s = drim_new_instance(Integrator2_NI(), "Integrator2_NI");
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

// Both halves in one call, as duser_drim makes them.
void UnchangedStepFused(benchmark::State& state) {
    Model model;
    double outputs[64];
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        model.bench.inputs[1] = -model.bench.inputs[1];
        drim_step(model.s, outputs);
        benchmark::DoNotOptimize(outputs[0]);
    }
    counting = false;
    report_allocations(state);
}
BENCHMARK(UnchangedStepFused);

// What Tarsin's main makes of a step: duser_drim and the reads of its three
// output slots, already resolved.
void DuserDrimWithThreeReads(benchmark::State& state) {
    Model model;
    drim_instances[0] = model.s;
    for (int slot = 1; slot <= 3; ++slot) {
        drim_slot_resolved[slot] = 1;
        drim_slot_value[slot] = &drim_outputs[0][slot - 1];
    }
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        model.bench.inputs[1] = -model.bench.inputs[1];
        const double handle = duser_drim(0);
        double sum = drim_output(static_cast<std::int32_t>(handle), 1);
        sum += drim_output(static_cast<std::int32_t>(handle), 2);
        sum += drim_output(static_cast<std::int32_t>(handle), 3);
        benchmark::DoNotOptimize(sum);
    }
    counting = false;
    report_allocations(state);
    drim_instances[0] = nullptr;
}
BENCHMARK(DuserDrimWithThreeReads);

}  // namespace

BENCHMARK_MAIN();
