// Fuzz target of the piece-wise-linear data-file reader and its evaluation.
//
// Input: one byte of settings (bits 0-1: column - 1; bit 2: "symmetric";
// bit 3: "periodic"; bit 4: "asymmetric" too; bit 5: "delayed_node"), then
// the data file.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Resource/keyword.h"
#include "Resource/simulator.h"
#include "User/pwl.h"
#include "fuzz_support.h"
#include "support/test_program.h"

namespace {

const char* const functions[] = {"duser_pwl"};
const char* const keywords[] = {"symmetric", "asymmetric", "periodic", "aperiodic", "delayed_node"};
constexpr int keyword_count = 5;
// One slot per keyword, in the order of the keywords array; the entry point rewrites all five for
// each input.
int flags[keyword_count];
KeywordTable table = {functions, 1, 1, keywords, keyword_count, flags};

// A NaN in the data file must come back as NaN, which plain equality would reject.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// What the table promises once read: times strictly rising (a file's own
// order; a mirrored table need not rise when its times are not positive),
// every table time giving its own value, the ends held.
void check_table(bool aperiodic, bool asymmetric) {
    const PwlSources& s = pwl_sources;
    const int n = s.count[0];
    // This check comes first because the code below indexes with t[0], t[n - 1] and a remainder by
    // n.
    if (n < 1 || n > s.allocated[0]) fuzz_fail("table count outside the allocation");
    const double* t = s.times[0];
    const double* v = s.values[0];
    if (!asymmetric) {
        // Results are ignored here; the calls only exercise the lookup in scattered order. With n
        // = 5 the indices are 0, 4, 3, 2.
        for (int k = 0; k < 4 && k < n; ++k) duser_pwl(t[(k * 7919) % n], 0);
        duser_pwl(t[0] - 1.0, 0);
        return;
    }
    // The negated comparison also rejects a NaN time.
    for (int k = 1; k < n; ++k)
        if (!(t[k] > t[k - 1])) fuzz_fail("table times do not rise");
    if (!aperiodic) {
        for (int k = 0; k < n; ++k) duser_pwl(t[k] * 3.5, 0);
        return;
    }
    for (int k = 0; k < n; ++k)
        if (std::isfinite(t[k]) && !same(duser_pwl(t[k], 0), v[k])) fuzz_fail("a table time misses its value");
    // Asks again in falling order, with 8 rows at 7, 4, 1, so a result that depends on the
    // previous lookup shows up.
    for (int k = n - 1; k >= 0; k -= 3)
        if (std::isfinite(t[k]) && !same(duser_pwl(t[k], 0), v[k])) fuzz_fail("a table time misses its value");
    simulator_index = 7;
    // Subtracting the magnitude too keeps the time outside the table when it is large: 1e20 - 1.0
    // rounds back to 1e20.
    if (std::isfinite(t[0]) && !same(duser_pwl(t[0] - 1.0 - std::fabs(t[0]), 0), v[0]))
        fuzz_fail("a time before the table misses the first value");
    if (std::isfinite(t[n - 1]) && !same(duser_pwl(t[n - 1] + 1.0 + std::fabs(t[n - 1]), 0), v[n - 1]))
        fuzz_fail("a time after the table misses the last value");
    for (int k = 0; k + 1 < n; ++k) {
        const double mid = t[k] + (t[k + 1] - t[k]) / 2;
        const double lo = std::fmin(v[k], v[k + 1]);
        const double hi = std::fmax(v[k], v[k + 1]);
        const double r = duser_pwl(mid, 0);
        // Huge values and an overflowed midpoint are skipped; a NaN result still fails the negated
        // range test.
        if (std::isfinite(lo) && std::isfinite(hi) && std::fabs(lo) < 1e300 && std::fabs(hi) < 1e300 &&
            std::isfinite(mid) && !(r >= lo && r <= hi))
            fuzz_fail("an interpolated value outside its segment's values");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int settings = data[0];
    const int column = 1 + (settings & 3);
    const std::string path = fuzz_path("data.pwl");
    fuzz_write_file(path, reinterpret_cast<const char*>(data + 1), size - 1);
    flags[0] = (settings >> 2) & 1;
    flags[1] = (settings >> 4) & 1;
    // Bits 3 and 4 cross over because "asymmetric" precedes "periodic" in keywords. Settings 22
    // gives column 3 with "symmetric" and "asymmetric" set.
    flags[2] = (settings >> 3) & 1;
    flags[3] = 0;
    flags[4] = (settings >> 5) & 1;
    test_keyword_table = &table;

    fuzz_begin_input();
    // The result is ignored since a rejected input is a valid outcome; the error exit then skips
    // the remaining steps, pwl_release included.
    fuzz_run([&] {
        pwl_check_qualifiers(column, 0);
        pwl_read_data_file(path.c_str(), column, 0);
        check_table(pwl_sources.aperiodic[0] == 1, pwl_sources.asymmetric[0] == 1);
        pwl_release(0);
        if (pwl_sources.times[0] || pwl_sources.values[0]) fuzz_fail("release left a table pointer");
    });
    fuzz_end_input();
    // Must follow fuzz_end_input, which frees leftover blocks through its own copy of each pointer
    // and so leaves the table's pointers stale.
    std::memset(&pwl_sources, 0, sizeof pwl_sources);
    return 0;
}
