// SC_MANAGER: shared, reference-counted sine and cosine tables, one set per length.
#include "sc.h"

#include <cmath>
#include <cstdio>

#include "dm.h"
#include "exit.h"
#include "exponent_printf.h"

ScSet sc_sets[SC_MAX];
std::int32_t sc_set_count = 0;

namespace {

constexpr int tag_size = 128;
// A new set is refused once this many are in use.
constexpr std::int32_t sc_set_limit = SC_MAX - 1;

struct ScTags {
    char both[tag_size];  // "SC for name": one array, and every message
    char sin[tag_size];   // "S  for name"
    char cos[tag_size];   // "C  for name"
};

ScTags make_tags(const char* name) {
    ScTags tags;
    tavo_snprintf(tags.both, tag_size, "SC for %-11s", name);
    tavo_snprintf(tags.sin, tag_size, "S  for %-11s", name);
    tavo_snprintf(tags.cos, tag_size, "C  for %-11s", name);
    return tags;
}

[[noreturn]] void sc_error(const ScTags& tags, const char* detail) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%-13s)\n", tags.both);
    std::fputs(detail, stderr);
    run_exit(1);
}

std::int32_t sc_warning(const ScTags& tags, const char* detail) {
    tavo_fprintf(stderr, "\nTAVO Run Time Warning:      (%-13s)\n", tags.both);
    std::fputs(detail, stderr);
    return 0;
}

std::int32_t choose_layout(std::int32_t n) {
    if (n % 2 != 0) return 1;
    if ((n / 2) % 2 != 0) return 2;
    return 4;
}

// Only the first half, quarter or eighth of the period is evaluated; every
// other element is a copy or a negated copy, so that symmetric elements are
// equal in magnitude.
void fill_tables(double* s, double* c, std::int32_t n, std::int32_t layout) {
    const double theta = 6.283185307179586 / n;
    if (layout == 1) {
        std::int32_t h = n / 2;
        for (std::int32_t i = 0; i <= h; ++i) {
            s[i] = std::sin(i * theta);
            c[i] = std::cos(i * theta);
        }
        for (std::int32_t i = h + 1; i < n; ++i) {
            s[i] = -s[n - i];
            c[i] = c[n - i];
        }
    } else if (layout == 2) {
        std::int32_t h = n / 2;
        std::int32_t f = n / 4;
        for (std::int32_t i = 0; i <= f; ++i) {
            s[i] = std::sin(i * theta);
            c[i] = std::cos(i * theta);
        }
        for (std::int32_t i = f + 1; i <= h; ++i) {
            s[i] = s[h - i];
            c[i] = -c[h - i];
        }
        for (std::int32_t i = h + 1; i < n; ++i) {
            s[i] = -s[n - i];
            c[i] = c[n - i];
        }
    } else {
        // c is s + n/4: cos[k] and sin[k + n/4] are one element.
        std::int32_t e = n / 8;
        std::int32_t q = n / 4;
        for (std::int32_t i = 0; i <= e; ++i) {
            s[i] = std::sin(i * theta);
            c[i] = std::cos(i * theta);
        }
        for (std::int32_t i = e + 1; i <= q; ++i) {
            s[i] = c[q - i];
            c[i] = s[q - i];
        }
        for (std::int32_t i = n / 2 + 1; i < n; ++i) s[i] = -s[n - i];
        for (std::int32_t i = 3 * q; i < n; ++i) c[i] = c[n - i];
    }
}

std::int32_t sc_allocate(double** sin_address, double** cos_address, std::int32_t n, const ScTags& tags) {
    if (n < 8) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%-13s)\n", tags.both);
        tavo_fprintf(stderr, " <%ld>, the size allocation, must be larger than 8\n", static_cast<long>(n));
        run_exit(1);
    }
    for (std::int32_t e = sc_set_count - 1; e >= 0; --e) {
        ScSet& set = sc_sets[e];
        if (set.shares > 0 && set.n == n) {
            set.shares += 1;
            *sin_address = set.sin;
            *cos_address = set.cos;
            return n;
        }
    }
    ScSet& set = sc_sets[sc_set_count];
    set.shares = 1;
    set.n = n;
    set.layout = choose_layout(n);
    std::int64_t result = 0;
    if (set.layout == 4) {
        double* block = nullptr;
        result += dm_resources_manager(ALLOCATE, &block, std::int64_t{n} + n / 4, 8, DM_TYPE_DOUBLE, tags.both);
        set.sin = block;
        set.cos = block + n / 4;
    } else {
        double* s = nullptr;
        double* c = nullptr;
        result += dm_resources_manager(ALLOCATE, &s, n, 8, DM_TYPE_DOUBLE, tags.sin);
        result += dm_resources_manager(ALLOCATE, &c, n, 8, DM_TYPE_DOUBLE, tags.cos);
        set.sin = s;
        set.cos = c;
    }
    set.dm_result = static_cast<std::int32_t>(result);
    fill_tables(set.sin, set.cos, n, set.layout);
    sc_set_count += 1;
    if (sc_set_count > sc_set_limit) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%-13s)\n", tags.both);
        tavo_fprintf(stderr, " Only %d sets of arrays may be created\n", SC_MAX);
        std::fputs(" Use 'directive SC_MAX nnn' to increase this number\n", stderr);
        run_exit(1);
    }
    *sin_address = set.sin;
    *cos_address = set.cos;
    return n;
}

std::int32_t sc_free(double** sin_address, double** cos_address, std::int32_t n, const ScTags& tags) {
    ScSet* found = nullptr;
    for (std::int32_t e = sc_set_count - 1; e >= 0 && !found; --e)
        if (sc_sets[e].sin == *sin_address && sc_sets[e].cos == *cos_address) found = &sc_sets[e];
    if (!found) sc_error(tags, " Impossible to free a memory never allocated\n");
    ScSet& set = *found;
    if (set.shares <= 0) sc_error(tags, " This memory was already freed\n");
    if (set.n != n) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%-13s)\n", tags.both);
        tavo_fprintf(stderr, " The length of the existing arrays [%ld]", static_cast<long>(set.n));
        tavo_fprintf(stderr, " does not match the deallocation request [%ld]\n", static_cast<long>(n));
        run_exit(1);
    }
    set.shares -= 1;
    if (set.shares == 0) {
        // The released set keeps its pointer values, so that a later FREE of
        // the same pointers finds it and reports it as freed.
        std::int64_t result = 0;
        if (set.layout == 4) {
            double* block = set.sin;
            result += dm_resources_manager(FREE, &block, std::int64_t{n} + n / 4, 8, DM_TYPE_DOUBLE, tags.both);
        } else {
            double* s = set.sin;
            double* c = set.cos;
            result += dm_resources_manager(FREE, &s, n, 8, DM_TYPE_DOUBLE, tags.sin);
            result += dm_resources_manager(FREE, &c, n, 8, DM_TYPE_DOUBLE, tags.cos);
        }
        set.dm_result = static_cast<std::int32_t>(result);
        set.layout = 0;
    }
    *sin_address = nullptr;
    *cos_address = nullptr;
    return 0;
}

std::int32_t sc_query(double** sin_address, double** cos_address, const ScTags& tags) {
    for (std::int32_t e = sc_set_count - 1; e >= 0; --e) {
        const ScSet& set = sc_sets[e];
        if (set.sin == *sin_address || set.cos == *cos_address) {
            if (set.shares > 0) return set.n;
            return sc_warning(tags, " Memory was already freed, query did not succeed\n\n");
        }
    }
    return sc_warning(tags, " Memory was never allocated, query did not succeed\n\n");
}

}  // namespace

std::int32_t SC_MANAGER(int command, double** sin_address, double** cos_address, std::int32_t n,
                        const char* name) {
    ScTags tags = make_tags(name);
    switch (command) {
        case ALLOCATE: return sc_allocate(sin_address, cos_address, n, tags);
        case FREE: return sc_free(sin_address, cos_address, n, tags);
        case QUERY: return sc_query(sin_address, cos_address, tags);
        default:
            sc_error(tags, " The only possible commands for this resources manager are ALLOCATE, FREE and QUERY\n");
    }
}
