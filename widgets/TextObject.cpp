/*
 * Stores the text and emits changed() only when it differs.
 */
#include "widgets/TextObject.h"

void TTextObject::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}
