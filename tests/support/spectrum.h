// Reading the packet lines of a spectrum result file in the program tests.
#ifndef TAVO_TESTS_SPECTRUM_H
#define TAVO_TESTS_SPECTRUM_H

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// One data line: packet, frequency, magnitude in dB, marker.
struct SpectrumBin {
    int packet;
    double frequency, db;
    int marker;
};

// The data lines after a 15-line header, up to "# end".
inline std::vector<SpectrumBin> spectrum_bins(const std::vector<std::string>& lines) {
    std::vector<SpectrumBin> result;
    for (size_t i = 15; i + 1 < lines.size(); ++i) {
        SpectrumBin b{};
        if (std::sscanf(lines[i].c_str(), "%d %lf %lf %d", &b.packet, &b.frequency, &b.db, &b.marker) == 4)
            result.push_back(b);
    }
    return result;
}

// The mean power, in dB, of bins from .. to-1 that are not multiples of skip
// (the input and its harmonics; 0 skips nothing).
inline double mean_power_db(const std::vector<SpectrumBin>& b, int from, int to, int skip) {
    double sum = 0;
    int count = 0;
    for (int k = from; k < to; ++k) {
        if (skip > 0 && k % skip == 0) continue;
        sum += std::pow(10.0, b[k].db / 10);
        ++count;
    }
    return 10 * std::log10(sum / count);
}

// The total power, in dB, of bins from .. to-1.
inline double band_power_db(const std::vector<SpectrumBin>& b, int from, int to) {
    double sum = 0;
    for (int k = from; k < to; ++k) sum += std::pow(10.0, b[k].db / 10);
    return 10 * std::log10(sum);
}

// Checks a whole spectrum file of one packet: the 15 header lines as given,
// one line per bin from 0 to bins-1 in the tool's form with the bin's
// frequency (k * resolution) and the marker on marked_bin only, and "# end".
void expect_spectrum_file(const std::vector<std::string>& lines, const std::vector<std::string>& header, int bins,
                          double resolution, int marked_bin);

#endif
