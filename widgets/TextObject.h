#pragma once
// A text held by an object of its own (a fill band's caption, a wheel's item, a panel's caption bar):
// changed() tells the widget that owns it to repaint. Each kind derives from it for its own class name.
#include <QObject>
#include <QString>

class TTextObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)
public:
    explicit TTextObject(QObject* parent = nullptr) : QObject(parent) {}
    QString Text() const { return m_text; }
    void setText(const QString& text);

signals:
    void changed();

private:
    QString m_text;
};
