/*
 * Keeps an owner/component registry in hash tables beside the objects, tied to each object's
 * destroyed signal so that entries vanish with their objects. Text is read and written through Qt
 * meta-properties, converting between strings and the property's type, and failures are thrown as
 * EInvalidCast or EConvertError. ownerWindow walks the same registry to find a component's form or
 * data module. TForm runs a modal session in a local event loop that ends on its closed signal.
 * keyPressChar maps key events to characters.
 */
#include "platform/Component.h"

#include "platform/Errors.h"

#include <QEventLoop>
#include <QHash>
#include <QHideEvent>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <limits>

namespace platform {
namespace {

// Ownership lives beside the objects, not in them, so that it never shows up among a widget's children.
// Entries are dropped when an object is destroyed, so a later object at the same address starts clean.
struct Ownership {
    // Component to its owner; a component has at most one owner at a time.
    QHash<const QObject*, QObject*> ownerOf;
    // Owner to its components, in the order setOwner added them; components() returns this order.
    QHash<const QObject*, QList<QObject*>> owned;
    // The single destroyed connection per object, held so it can be cut once the object leaves the
    // registry.
    QHash<const QObject*, QMetaObject::Connection> watched;
};

Ownership& registry() {
    static Ownership instance;
    return instance;
}

void forget(QObject* object);

// The contains check keeps one connection per object, so forget runs once per destruction.
void watch(QObject* object) {
    Ownership& r = registry();
    if (r.watched.contains(object))
        return;
    r.watched.insert(object, QObject::connect(object, &QObject::destroyed, [object] { forget(object); }));
}

// The connection is cut only when the object is neither owned nor an owner; otherwise its
// destruction must still clear entries.
void unwatchIfIdle(const QObject* object) {
    Ownership& r = registry();
    if (r.ownerOf.contains(object) || r.owned.contains(object))
        return;
    const auto it = r.watched.find(object);
    if (it != r.watched.end()) {
        QObject::disconnect(*it);
        r.watched.erase(it);
    }
}

// When the owner's list becomes empty, the owner's entry is dropped and it may be unwatched. The
// component's own watch is left to the caller.
void detach(QObject* component) {
    Ownership& r = registry();
    const auto it = r.ownerOf.find(component);
    if (it == r.ownerOf.end())
        return;
    QObject* previous = *it;
    r.ownerOf.erase(it);
    auto list = r.owned.find(previous);
    if (list != r.owned.end()) {
        list->removeAll(component);
        if (list->isEmpty()) {
            r.owned.erase(list);
            unwatchIfIdle(previous);
        }
    }
}

// Runs from QObject::destroyed: the object is half gone, only its address is used here.
void forget(QObject* object) {
    Ownership& r = registry();
    // The watch entry is dropped first because its connection is the one firing now.
    r.watched.remove(object);
    detach(object);
    // Owned components are not destroyed, only left without an owner; those owning nothing else
    // are unwatched.
    const QList<QObject*> owned = r.owned.take(object);
    for (QObject* component : owned) {
        r.ownerOf.remove(component);
        unwatchIfIdle(component);
    }
}

bool isNumeric(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Checks the range before conversion, so "70000" into a short or "-1" into an unsigned short fails
// instead of wrapping. Types not listed accept any qlonglong.
bool fitsIn(QMetaType type, qlonglong n) {
    switch (type.id()) {
    case QMetaType::Int:
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    case QMetaType::UInt:
        return n >= 0 && n <= qlonglong(std::numeric_limits<unsigned>::max());
    case QMetaType::Short:
        return n >= std::numeric_limits<short>::min() && n <= std::numeric_limits<short>::max();
    case QMetaType::UShort:
        return n >= 0 && n <= std::numeric_limits<unsigned short>::max();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return n >= 0;
    default:
        return true;
    }
}

// A null object and an unknown property name both throw EInvalidCast.
QMetaProperty findProperty(const QObject* object, const char* name) {
    if (object == nullptr)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        throw EInvalidCast(QStringLiteral("Property %1 does not exist").arg(QString::fromLatin1(name)));
    return meta->property(index);
}

} // namespace

// detach runs first, so giving an existing owner again moves the component to the end of that
// owner's list. A null owner only releases it. The designing flag is copied from the owner at this
// moment only.
void setOwner(QObject* component, QObject* owner) {
    if (component == nullptr || component == owner)
        return;
    detach(component);
    if (owner == nullptr) {
        unwatchIfIdle(component);
        return;
    }
    if (isDesigning(owner))
        setDesigning(component);
    Ownership& r = registry();
    r.ownerOf.insert(component, owner);
    r.owned[owner].append(component);
    watch(component);
    watch(owner);
}

QObject* owner(const QObject* component) {
    return registry().ownerOf.value(component, nullptr);
}

QList<QObject*> components(const QObject* owner) {
    return registry().owned.value(owner);
}

int componentCount(const QObject* owner) {
    const auto it = registry().owned.constFind(owner);
    return it == registry().owned.constEnd() ? 0 : int(it->size());
}

// A dynamic property, not a Q_PROPERTY: it goes with the object and never shows among the published ones.
static const char* const designingFlag = "_qv_csDesigning";

// Passing false stores an invalid QVariant, which removes the dynamic property instead of keeping
// a false value.
void setDesigning(QObject* component, bool designing) {
    if (component != nullptr)
        component->setProperty(designingFlag, designing ? QVariant(true) : QVariant());
}

bool isDesigning(const QObject* component) {
    return component != nullptr && component->property(designingFlag).toBool();
}

QString className(const QObject* object) {
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

// QObject::inherits matches the class named in the meta-object and each of its base classes.
bool isKindOf(const QObject* object, const char* className) {
    return object != nullptr && object->inherits(className);
}

bool hasProperty(const QObject* object, const char* name) {
    return object != nullptr && object->metaObject()->indexOfProperty(name) >= 0;
}

// A string list is joined with newlines, so {"a","b"} reads as "a\nb". Types not listed throw
// EInvalidCast.
QString readTextProperty(const QObject* object, const char* name) {
    const QMetaProperty property = findProperty(object, name);
    const QVariant value = property.read(object);
    const QMetaType type = property.metaType();
    if (type.id() == QMetaType::QString)
        return value.toString();
    if (type.id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char('\n'));
    if (isNumeric(type) || type.id() == QMetaType::Bool || type.id() == QMetaType::QChar ||
        type.id() == QMetaType::QByteArray)
        return value.toString();
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

void writeTextProperty(QObject* object, const char* name, const QString& text) {
    const QMetaProperty property = findProperty(object, name);
    if (!property.isWritable())
        throw EInvalidCast(QStringLiteral("Property %1 is read-only").arg(QString::fromLatin1(name)));
    const QMetaType type = property.metaType();
    QVariant value;
    if (type.id() == QMetaType::QString) {
        value = text;
    } else if (type.id() == QMetaType::QStringList) {
        // Empty text gives an empty list, not one empty item, so reading and writing back keep an
        // empty list empty.
        value = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    } else if (type.id() == QMetaType::Bool) {
        // Booleans accept only 1, 0, true or false, ignoring case and surrounding spaces; anything
        // else raises EConvertError.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            value = true;
        else if (t == QLatin1String("0") || t == QLatin1String("false"))
            value = false;
        else
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    } else if (isNumeric(type)) {
        const bool integral = type.id() != QMetaType::Double && type.id() != QMetaType::Float;
        bool ok = false;
        if (integral) {
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (ok && !fitsIn(type, n))
                ok = false;
            value = n;
        } else {
            value = text.trimmed().toDouble(&ok);
        }
        // convert brings the parsed value to the property's exact type, and a failure there raises
        // the same error as a failed parse.
        if (!ok || !value.convert(type))
            throw EConvertError(integral
                                    ? QStringLiteral("'%1' is not a valid integer value").arg(text)
                                    : QStringLiteral("'%1' is not a valid floating point value").arg(text));
    } else {
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    if (!property.write(object, value))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// The search starts at the component's owner, so the component itself is never returned.
QObject* ownerWindow(const QObject* component) {
    for (QObject* o = owner(component); o != nullptr; o = owner(o))
        if (isKindOf(o, "TForm") || isKindOf(o, "TDataModule"))
            return o;
    return nullptr;
}

} // namespace platform

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}
TForm::~TForm() = default;

// The loop also quits on destruction, and the QPointer stops modality from being reset on a
// deleted form. If show leaves the form hidden, the loop is not entered and the call returns at
// once.
void TForm::ShowModal() {
    QPointer<TForm> self(this);
    QEventLoop loop;
    connect(this, &TForm::closed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (self)
        setWindowModality(Qt::NonModal);
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising hides spontaneously; only a real hide or close ends a modal run.
    if (!event->spontaneous())
        emit closed();
}

TDataModule::TDataModule(QObject* parent) : QObject(parent) {}
TDataModule::~TDataModule() = default;

TFrame::TFrame(QWidget* parent) : QWidget(parent) {}
TFrame::~TFrame() = default;

// Return and Enter both give the carriage-return character 13, Backspace gives 8 and Escape gives
// 27. Other keys give the first character of their text, or a null QChar when they produce none.
QChar platform::keyPressChar(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        return event->text().isEmpty() ? QChar() : event->text().at(0);
    }
}
