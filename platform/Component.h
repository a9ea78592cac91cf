#pragma once
// The component model on Qt's meta-object system. A component's Name is its objectName; its class name is
// the C++ class name (our widget classes carry the names the language files and the translator registry
// use); published properties are Q_PROPERTYs. The Owner is kept apart from the Qt parent: a label inside a
// panel is Qt-parented to the panel (which draws and frees it) but owned by the form, whose component list
// drives translation.
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace platform {

// An event handler as components publish it (OnClick, OnChange): called with the component as sender.
// An empty handler is simply not called.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Makes owner the component's owner and appends the component to the owner's component list (the order of
// these calls is the creation order). A component already owned elsewhere moves; nullptr removes the owner.
// A component that is destroyed drops out of its owner's list; when an owner is destroyed its components
// lose their owner. Freeing stays with the Qt parent (or whoever made a parentless component).
void setOwner(QObject* component, QObject* owner);
QObject* owner(const QObject* component);
// The components that owner owns, in creation order.
QList<QObject*> components(const QObject* owner);
int componentCount(const QObject* owner);

// csDesigning of the component state: the component is being edited in a form designer. A component carries
// it from its construction: setOwner passes it on from an owner marked as designing (so a kind whose
// constructor takes its owner sees it while constructing). Nothing at run time sets it; tests do.
void setDesigning(QObject* component, bool designing = true);
bool isDesigning(const QObject* component);

// The class name as the meta-object gives it ("TListBox").
QString className(const QObject* object);
// True when the object's class is className or one of its descendants.
bool isKindOf(const QObject* object, const char* className);
// True when the object's class publishes a property of that name (case-sensitive), whatever its type.
bool hasProperty(const QObject* object, const char* name);
// The published property's value as text: text as it is, numbers in decimal, a string list one item a line.
// Throws EInvalidCast when the property is missing or holds no text (an object, a picture).
QString readTextProperty(const QObject* object, const char* name);
// Assigns text to the published property by name. Throws EConvertError when the text is no number for a
// numeric property, EInvalidCast when the property is missing, read-only or cannot take text.
void writeTextProperty(QObject* object, const char* name, const QString& text);

// The character a key press gives a window's key handler, as Windows hands it over: Enter 13, Backspace 8,
// Escape 27, otherwise the key's text. A null character for keys that give none (arrows, F-keys).
QChar keyPressChar(const QKeyEvent* event);

// The nearest form or data module up the owner chain (the component itself not tested), or nullptr.
QObject* ownerWindow(const QObject* component);

// Creates a component with its Qt parent, owner and Name in one go. A kind whose constructor takes its owner
// (T(parent, owner)) gets it while constructing, so that it can look at its component state there.
template <class T, class P> T* make(P* parent, QObject* owner, const QString& name) {
    T* component = nullptr;
    if constexpr (std::is_constructible_v<T, P*, QObject*>)
        component = new T(parent, owner);
    else
        component = new T(parent);
    component->setObjectName(name);
    setOwner(component, owner);
    return component;
}
template <class T> T* make(std::nullptr_t, QObject* owner, const QString& name) {
    return make<T, QWidget>(static_cast<QWidget*>(nullptr), owner, name);
}

} // namespace platform

// A top-level window. Caption is the window title.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Shows the window application-modal and returns once it is hidden or closed (or destroyed).
    void ShowModal();

signals:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
};

// A non-visual container of components (queries, connections, timers); it has no caption.
class TDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDataModule(QObject* parent = nullptr);
    ~TDataModule() override;
};

// A window part designed once and placed on windows as one component; it owns the components placed on it.
class TFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFrame(QWidget* parent = nullptr);
    ~TFrame() override;
};
