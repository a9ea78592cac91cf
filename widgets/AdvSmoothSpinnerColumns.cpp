/*
 * Holds the spinner's columns, their custom items and the hover setting, each passing its changes
 * up as a changed signal. A column takes its items from a numeric range and step, or from its
 * custom items. It keeps the wheel's position as an integer target slot and a fractional shown
 * slot. wrap and normalize bring these back into range after a change to the items, range, step or
 * cyclic flag.
 */
#include "widgets/AdvSmoothSpinnerColumns.h"

#include "widgets/WidgetHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

TAdvSmoothSpinnerCustomItem* TAdvSmoothSpinnerCustomItems::Add() {
    auto* item = new TAdvSmoothSpinnerCustomItem(this);
    connect(item, &TAdvSmoothSpinnerCustomItem::changed, this, &TAdvSmoothSpinnerCustomItems::changed);
    // An item its owner frees leaves the list, so that the wheel never reads it afterwards.
    connect(item, &QObject::destroyed, this, [this, item] {
        m_items.removeAll(item);
        emit changed();
    });
    m_items.append(item);
    emit changed();
    return item;
}

void TAdvSmoothSpinnerCustomItems::Clear() {
    // The list is emptied before the deletions, so the destroyed handlers find nothing to remove
    // and each object is deleted once.
    qDeleteAll(std::exchange(m_items, {}));
    emit changed();
}

TAdvSmoothSpinnerCustomItem* TAdvSmoothSpinnerCustomItems::Items(int index) const {
    if (index < 0 || index >= Count())
        widgets::outOfBounds(index);
    return m_items.at(index);
}

TAdvSmoothSpinnerColumn::TAdvSmoothSpinnerColumn(QObject* parent)
    : QObject(parent), m_customItems(new TAdvSmoothSpinnerCustomItems(this)) {
    // A changed item list can leave the slot out of range; it is wrapped again and any glide in
    // progress is dropped.
    connect(m_customItems, &TAdvSmoothSpinnerCustomItems::changed, this, [this] {
        m_slot = wrap(m_slot);
        m_shown = m_slot;
        emit changed();
    });
}

void TAdvSmoothSpinnerColumn::setRangeType(TSpinnerRangeType type) {
    if (m_rangeType == type)
        return;
    m_rangeType = type;
    normalize();
    emit changed();
}

void TAdvSmoothSpinnerColumn::setCyclic(bool on) {
    if (m_cyclic == on)
        return;
    // Normalised under the old rule. Leaving cyclic mode wraps slot 12 of 10 items to 2, the same
    // item, where clamping would give 9.
    normalize();
    m_cyclic = on;
    emit changed();
}

void TAdvSmoothSpinnerColumn::setStep(double step) {
    // Zero, negative and NaN steps are rejected, since the item count divides by the step.
    if (m_step == step || !(step > 0))
        return;
    m_step = step;
    normalize();
    emit changed();
}

void TAdvSmoothSpinnerColumn::setRangeFrom(double value) {
    m_rangeFrom = value;
    normalize();
    emit changed();
}

void TAdvSmoothSpinnerColumn::setRangeTo(double value) {
    m_rangeTo = value;
    normalize();
    emit changed();
}

void TAdvSmoothSpinnerColumn::setFont(const QFont& font) {
    m_font = font;
    emit changed();
}

void TAdvSmoothSpinnerColumn::setHoverFont(const QFont& font) {
    m_hoverFont = font;
    emit changed();
}

// For 0 to 0.3 by 0.1 the quotient comes out just under 3; the 1e-9 lifts it so floor gives 3 and
// the column holds 4 items. A reversed range, or NaN bounds, holds none.
int TAdvSmoothSpinnerColumn::itemCount() const {
    if (m_rangeType == rtCustom)
        return m_customItems->Count();
    if (!(m_rangeTo >= m_rangeFrom))
        return 0;
    // A wheel of more than a million numbers is no picker any more; keep the count an int.
    return int(std::min(1e6, std::floor((m_rangeTo - m_rangeFrom) / m_step + 1e-9) + 1));
}

QString TAdvSmoothSpinnerColumn::itemText(int index) const {
    if (m_rangeType == rtCustom)
        return m_customItems->Items(index)->Text();
    return QString::number(m_rangeFrom + index * m_step);
}

// On a cyclic column of 10, slot -1 becomes 9 and 23 becomes 3; otherwise slots clamp to the ends.
// An empty column maps everything to 0.
int TAdvSmoothSpinnerColumn::wrap(int slot) const {
    const int n = itemCount();
    if (n == 0)
        return 0;
    if (m_cyclic)
        return ((slot % n) + n) % n;
    return std::clamp(slot, 0, n - 1);
}

// The shown position moves by the same amount as the slot, so the same item stays drawn. Cyclic
// slot 10 of 10 shown at 9.8 becomes slot 0 shown at -0.2.
void TAdvSmoothSpinnerColumn::normalize() {
    const int slot = wrap(m_slot);
    m_shown += slot - m_slot;
    m_slot = slot;
}

int TAdvSmoothSpinnerColumn::selectedIndex() const {
    return wrap(m_slot);
}

double TAdvSmoothSpinnerColumn::SelectedValue() const {
    if (m_rangeType == rtCustom)
        return selectedIndex();
    return m_rangeFrom + selectedIndex() * m_step;
}

// For a range from 10 by 5, value 22 gives position 2.4, which rounds to slot 2, value 20. The
// ±1e9 clamp keeps the cast to int in range.
void TAdvSmoothSpinnerColumn::setSelectedValue(double value) {
    const double position = m_rangeType == rtCustom ? value : (value - m_rangeFrom) / m_step;
    // Beyond the items (or no number at all) the wheel shows the nearest end.
    const double limited = std::isnan(position) ? 0.0 : std::clamp(position, -1e9, 1e9);
    const int n = itemCount();
    m_slot = n == 0 ? 0
                    : std::clamp(int(m_rangeType == rtCustom ? std::trunc(limited) : std::round(limited)), 0,
                                 n - 1);
    m_shown = m_slot;
    emit changed();
}

TAdvSmoothSpinnerColumn* TAdvSmoothSpinnerColumns::Add() {
    auto* column = new TAdvSmoothSpinnerColumn(this);
    connect(column, &TAdvSmoothSpinnerColumn::changed, this, &TAdvSmoothSpinnerColumns::changed);
    // A column its owner frees leaves the list, so that the wheel never reads it afterwards.
    connect(column, &QObject::destroyed, this, [this, column] {
        m_items.removeAll(column);
        emit changed();
    });
    m_items.append(column);
    emit changed();
    return column;
}

void TAdvSmoothSpinnerColumns::Clear() {
    qDeleteAll(std::exchange(m_items, {}));
    emit changed();
}

TAdvSmoothSpinnerColumn* TAdvSmoothSpinnerColumns::Items(int index) const {
    if (index < 0 || index >= Count())
        widgets::outOfBounds(index);
    return m_items.at(index);
}

void TAdvSmoothSpinnerColumnAppearance::setAllowHovering(bool on) {
    if (m_allowHovering == on)
        return;
    m_allowHovering = on;
    emit changed();
}
