#pragma once
#include <QTimer>

// A timer component: Enabled starts and stops it (switching on a stopped timer begins a full interval;
// switching on a running one changes nothing); a new Interval on a running timer restarts the count
// (QTimer::setInterval).
// Fires timeout() as QTimer does. Not single-shot: the handler stops it when it should run once.
class TTimer : public QTimer {
    Q_OBJECT
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
public:
    explicit TTimer(QObject* parent = nullptr);
    bool Enabled() const { return isActive(); }
    void setEnabled(bool enabled);
};
