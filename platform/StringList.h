#pragma once
// A list of texts as the components keep them (type lists, header texts, name=value mappings). Positions
// outside the list raise EListError "List index out of bounds (%d)"; searches ignore the case of letters.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace platform {

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(QStringList items) : m_items(std::move(items)) {}

    int Count() const { return int(m_items.size()); }
    QString Strings(int index) const;
    QString operator[](int index) const { return Strings(index); }
    void setStrings(int index, const QString& text);

    int Add(const QString& text);
    void Insert(int index, const QString& text);
    void Delete(int index);
    void Clear();

    // The first position of text, letters compared without regard to case; -1 when absent.
    int IndexOf(const QString& text) const;
    // Items of the form name=value.
    QString Names(int index) const;
    QString Values(const QString& name) const;
    int IndexOfName(const QString& name) const;

    // Replaces the items by those of text, split as a delimited text (see splitDelimited).
    void setDelimitedText(const QString& text, QChar delimiter, QChar quote = u'"');
    // setDelimitedText with "," as delimiter.
    void setCommaText(const QString& text) { setDelimitedText(text, u','); }

    // Splitting rules of a delimited text: characters with codes 1 to 32 are skipped at the start and after
    // every item; an item that begins with the quote ends at the next quote that is not doubled and yields
    // the text between them with doubled quotes made single (an unclosed quote runs to the end); any other
    // item ends before the next delimiter or character with a code from 0 to 32; a delimiter after an item
    // is passed over with the blanks that follow it; a delimiter that is the last character adds an empty
    // item, two in a row yield an empty item between them; a character with code 0 ends the text.
    static QStringList splitDelimited(QStringView text, QChar delimiter, QChar quote = u'"');

    const QStringList& toStringList() const { return m_items; }
    void assign(const QStringList& items);

    // Called after every change of the items.
    std::function<void()> OnChange;

private:
    void check(int index, int limit) const;
    void changed();

    QStringList m_items;
};

} // namespace platform
