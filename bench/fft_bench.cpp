// Timing of the real transforms against FFTW's real-to-complex transform of the same length.
#include <cstdint>
#include <map>
#include <utility>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "Resource/FFT.h"
#include "Resource/sc.h"

namespace {

std::vector<double> samples(std::int32_t n) {
    std::mt19937_64 engine(42);
    std::vector<double> x(n);
    for (double& v : x) v = static_cast<double>(engine() >> 11) * 0x1.0p-52 - 1.0;
    return x;
}

// The tables of each length, taken once for the whole run and given back at its
// end (a set given back is never reused, and a run has at most 255 sets).
std::map<std::int32_t, std::pair<double*, double*>> held_sets;

struct ScTables {
    double* sin = nullptr;
    double* cos = nullptr;
    explicit ScTables(std::int32_t n) {
        auto held = held_sets.find(n);
        if (held == held_sets.end()) {
            SC_MANAGER(ALLOCATE, &sin, &cos, n, "bench");
            held_sets[n] = {sin, cos};
        } else {
            sin = held->second.first;
            cos = held->second.second;
        }
    }
};

void free_held_sets() {
    for (auto& [n, tables] : held_sets) SC_MANAGER(FREE, &tables.first, &tables.second, n, "bench");
    held_sets.clear();
}

// The packed in-place transform alone.
void BM_rfft(benchmark::State& state) {
    std::int32_t n = static_cast<std::int32_t>(state.range(0));
    ScTables t(n);
    std::vector<double> x = samples(n);
    std::vector<double> a(n);
    for (auto _ : state) {
        a = x;
        rfft(+1, a.data(), t.sin, t.cos, n);
        benchmark::DoNotOptimize(a.data());
    }
}

// What the tools call: copy, packed transform and unpacking into full arrays.
void BM_FFT(benchmark::State& state) {
    std::int32_t n = static_cast<std::int32_t>(state.range(0));
    ScTables t(n);
    std::vector<double> x = samples(n);
    std::vector<double> Xr(n), Xi(n);
    for (auto _ : state) {
        FFT(x.data(), nullptr, t.sin, t.cos, Xr.data(), Xi.data(), n);
        benchmark::DoNotOptimize(Xr.data());
    }
}

// FFTW's real-to-complex transform, planned with FFTW_MEASURE, out of place.
void BM_fftw_r2c(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    std::vector<double> x = samples(n);
    for (auto _ : state) {
        for (int j = 0; j < n; ++j) in[j] = x[j];
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}

// The general path for a length that is not a power of two.
void BM_FFT_any_n(benchmark::State& state) {
    std::int32_t n = static_cast<std::int32_t>(state.range(0));
    ScTables t(n);
    std::vector<double> x = samples(n);
    std::vector<double> Xr(n), Xi(n);
    for (auto _ : state) {
        FFT(x.data(), nullptr, t.sin, t.cos, Xr.data(), Xi.data(), n);
        benchmark::DoNotOptimize(Xr.data());
    }
}

}  // namespace

BENCHMARK(BM_rfft)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_FFT)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_fftw_r2c)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_FFT_any_n)->Arg(60000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    free_held_sets();
    return 0;
}
