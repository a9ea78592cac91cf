/*
 * Holds one replaceable time source in a function-local static; while it is empty, now reads the
 * system clock, and today always derives from now.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    const auto& s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDate Clock::today() {
    return now().date();
}

void Clock::setNow(std::function<QDateTime()> s) {
    source() = std::move(s);
}

void Clock::setFixed(const QDateTime& moment) {
    setNow([moment] { return moment; });
}

void Clock::reset() {
    source() = nullptr;
}

} // namespace platform
