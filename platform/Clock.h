#pragma once
// The station's notion of "now" (local time), replaceable so that tests do not depend on the time of day.
#include <QDate>
#include <QDateTime>
#include <functional>

namespace platform {

class Clock {
public:
    static QDateTime now();
    static QDate today();
    static void setNow(std::function<QDateTime()> source);
    // Convenience for tests: the clock stands still at the given moment.
    static void setFixed(const QDateTime& moment);
    static void reset();
};

} // namespace platform
