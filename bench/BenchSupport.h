#pragma once
// What every benchmark here needs: an offscreen start with its databases in memory-backed /dev/shm, and
// the p-th percentile of a set of timings.

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

// Before the application object: a benchmark needs no screen, and its files belong in memory when there is
// /dev/shm, so that the disk does not become what is measured.
inline void prepareEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

// Nearest rank: the value below which a share p of the timings lies (0.5 the median, 0.99 the p99).
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t rank = std::size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

} // namespace bench
