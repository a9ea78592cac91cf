/*
 * A list of texts with bounds-checked access that calls OnChange after every change, lookups that
 * ignore case, name=value lookups that split at the first "=", and a parser that turns delimited
 * text into items.
 */
#include "platform/StringList.h"

#include "platform/Errors.h"

namespace platform {

// Access passes Count() as the limit and Insert passes Count()+1, so with three items Insert(3)
// appends while Strings(3) and Insert(4) throw.
void TStringList::check(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TStringList::changed() {
    if (OnChange)
        OnChange();
}

QString TStringList::Strings(int index) const {
    check(index, Count());
    return m_items.at(index);
}

void TStringList::setStrings(int index, const QString& text) {
    check(index, Count());
    m_items[index] = text;
    changed();
}

int TStringList::Add(const QString& text) {
    m_items.append(text);
    changed();
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& text) {
    check(index, Count() + 1);
    m_items.insert(index, text);
    changed();
}

void TStringList::Delete(int index) {
    check(index, Count());
    m_items.removeAt(index);
    changed();
}

// Clearing an empty list fires no OnChange.
void TStringList::Clear() {
    if (m_items.isEmpty())
        return;
    m_items.clear();
    changed();
}

int TStringList::IndexOf(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (m_items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TStringList::Names(int index) const {
    const QString item = Strings(index);
    const qsizetype eq = item.indexOf(u'=');
    // A text without "=" has an empty name; the name ends at the first "=".
    return eq < 0 ? QString() : item.left(eq);
}

int TStringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const qsizetype eq = m_items.at(i).indexOf(u'=');
        if (eq >= 0 && QStringView(m_items.at(i)).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    // The value starts after the first "=", so "k=a=b" gives "a=b"; an absent name and an empty
    // value both give an empty text.
    return i < 0 ? QString() : m_items.at(i).mid(m_items.at(i).indexOf(u'=') + 1);
}

void TStringList::assign(const QStringList& items) {
    m_items = items;
    changed();
}

void TStringList::setDelimitedText(const QString& text, QChar delimiter, QChar quote) {
    assign(splitDelimited(text, delimiter, quote));
}

// Traced for ` a, "b""c" ,` with ",": a is read unquoted, the quoted item yields b"c, and the
// final delimiter adds an empty item, giving a, b"c and an empty text; "," alone gives two empty
// items.
QStringList TStringList::splitDelimited(QStringView text, QChar delimiter, QChar quote) {
    // Code 0 ends the text.
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text = text.left(nul);
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype i) {
        return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32;
    };
    QStringList items;
    qsizetype p = 0;
    while (blank(p))
        ++p;
    while (p < n) {
        QString item;
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // Blanks end an unquoted item too, so "a b,c" gives the three items a, b and c.
            while (p < n && text[p].unicode() > 32 && text[p] != delimiter)
                ++p;
            item = text.mid(start, p - start).toString();
        }
        items.append(item);
        while (blank(p))
            ++p;
        if (p < n && text[p] == delimiter) {
            // The loop ends before it could read an item after a final delimiter, so that empty
            // item is added here; two delimiters in a row instead reach the loop with an empty
            // unquoted item.
            if (p + 1 == n)
                items.append(QString());
            do
                ++p;
            while (blank(p));
        }
    }
    return items;
}

} // namespace platform
