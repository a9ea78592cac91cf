/*
 * Enabled maps onto start and stop, acting only on a real change.
 */
#include "platform/Timer.h"

TTimer::TTimer(QObject* parent) : QTimer(parent) {}

void TTimer::setEnabled(bool enabled) {
    if (enabled == isActive())
        return;
    if (enabled)
        start();
    else
        stop();
}
