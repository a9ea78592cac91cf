// The string grid's drawing: cell fonts, markup, Wingdings symbols, content sizes and painting.
#include "widgets/AdvStringGrid.h"

#include "widgets/AdvStringGridModel.h"
#include "widgets/WidgetHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

using platform::TColor;

namespace {

constexpr int TextMargin = 2;

Qt::Alignment horizontal(platform::TAlignment alignment) {
    switch (alignment) {
    case platform::taRightJustify:
        return Qt::AlignRight;
    case platform::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Wingdings has no twin here: its codes are drawn as the Unicode symbols they show.
bool isWingdings(const QString& family) {
    return family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString TAdvStringGrid::shownText(int col, int row) const {
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    const QString text = Cells(col, row);
    return !fixed && isWingdings(m_model->rows[row].cells[col].properties.FontName) ? wingdingsToUnicode(text)
                                                                                    : text;
}

QFont TAdvStringGrid::cellFont(int col, int row) const {
    if (row < m_fixedRows || col < m_fixedCols)
        return m_fixedFont;
    QFont f = font();
    const TCellProperties& p = m_model->rows[row].cells[col].properties;
    if (isWingdings(p.FontName))
        f.setFamilies({QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans")});
    else if (!p.FontName.isEmpty())
        f.setFamily(p.FontName);
    if (p.FontSize > 0)
        f.setPointSize(p.FontSize);
    if (p.FontStyle) {
        f.setBold(p.FontStyle->testFlag(platform::fsBold));
        f.setItalic(p.FontStyle->testFlag(platform::fsItalic));
        f.setUnderline(p.FontStyle->testFlag(platform::fsUnderline));
        f.setStrikeOut(p.FontStyle->testFlag(platform::fsStrikeOut));
    }
    return f;
}

QFont TAdvStringGrid::paintFont(int col, int row) const {
    const QFont font = cellFont(col, row);
    const QString text = shownText(col, row);
    if ((row >= m_fixedRows && col >= m_fixedCols) || text.contains(u'\n') || text.contains(u'<'))
        return font;
    return widgets::fittedFont(font, text, columnWidth(col) - 2 * TextMargin);
}

QString TAdvStringGrid::wingdingsToUnicode(const QString& text) {
    // Wingdings codes 0x21 to 0x4E and the Unicode symbols they show.
    static const char32_t symbols[] = {0x1F589, 0x2702,  0x2701,  0x1F453, 0x1F56D, 0x1F56E, 0x1F56F, 0x1F57F,
                                       0x2706,  0x1F582, 0x1F583, 0x1F4EA, 0x1F4EB, 0x1F4EC, 0x1F4ED, 0x1F4C1,
                                       0x1F4C2, 0x1F4C4, 0x1F5CF, 0x1F5D0, 0x1F5C4, 0x231B,  0x1F5AE, 0x1F5B0,
                                       0x1F5B2, 0x1F5B3, 0x1F5B4, 0x1F5AB, 0x1F5AC, 0x2707,  0x270D,  0x1F58E,
                                       0x270C,  0x1F44C, 0x1F44D, 0x1F44E, 0x261C,  0x261E,  0x261D,  0x261F,
                                       0x1F590, 0x263A,  0x1F610, 0x2639,  0x1F4A3, 0x2620};
    QString result;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= 0x21 && code < 0x21 + std::size(symbols)) {
            const char32_t symbol = symbols[code - 0x21];
            result += QString::fromUcs4(&symbol, 1);
        } else {
            result += c;
        }
    }
    return result;
}

QString TAdvStringGrid::markupToHtml(const QString& text, bool multiline) {
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)(i|b|u)>|<font\s+color\s*=\s*"?(#[0-9a-f]{6})"?\s*>|</font>)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!multiline)
        plain.replace(u'\n', u' ');
    else if (plain.endsWith(u'\n'))
        plain.chop(1); // a break that ends the text starts no line of its own
    QString html = QStringLiteral("<p style=\"white-space:pre; margin:0\">");
    qsizetype at = 0;
    for (auto it = tag.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += plain.mid(at, m.capturedStart() - at).toHtmlEscaped();
        if (m.capturedLength(2))
            html += u'<' + m.captured(1) + m.captured(2).toLower() + u'>';
        else if (m.capturedLength(3))
            html += QStringLiteral("<font color=\"%1\">").arg(m.captured(3));
        else
            html += QStringLiteral("</font>");
        at = m.capturedEnd();
    }
    html += plain.mid(at).toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return html + QStringLiteral("</p>");
}

namespace {

struct CellDocument {
    QTextDocument doc;
    CellDocument(const QString& html, const QFont& font, Qt::Alignment align, bool wrap, int width) {
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        QTextOption option(align);
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        doc.setHtml(html);
        doc.setTextWidth(std::max(width, 1));
    }
};

} // namespace

QSize TAdvStringGrid::cellContentSize(int col, int row) const {
    const Cell& cell = m_model->rows[row].cells[col];
    const int width = columnWidth(col) - 2 * TextMargin;
    CellDocument text(markupToHtml(shownText(col, row), m_multilineCells), cellFont(col, row), Qt::AlignLeft,
                      m_wordWrap, width);
    QSize size(int(std::ceil(text.doc.idealWidth())) + 2 * TextMargin,
               int(std::ceil(text.doc.size().height())) + 2 * TextMargin);
    if (!cell.picture.isNull())
        size = size.expandedTo(cell.picture.deviceIndependentSize().toSize() +
                               QSize(2 * cell.padding, 2 * cell.padding));
    return size;
}

void TAdvStringGrid::paintCell(QPainter* painter, const QRect& rect, int col, int row, bool selected) const {
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    const RowData& rowData = m_model->rows[row];
    const Cell& cell = rowData.cells[col];
    const auto colourOr = [](TColor color, TColor fallback) {
        const QColor c = color.toQColor();
        return c.isValid() ? c : fallback.toQColor();
    };

    painter->save();
    if (fixed) {
        painter->fillRect(rect, colourOr(m_fixedColor, platform::clBtnFace));
    } else if (selected) {
        const QColor from = colourOr(m_selectionColor, platform::clHighlight);
        const QColor to = colourOr(m_selectionColorTo, m_selectionColor);
        if (from == to) {
            painter->fillRect(rect, from);
        } else {
            QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            painter->fillRect(rect, gradient);
        }
    } else if (cell.properties.BrushColor.toQColor().isValid()) {
        painter->fillRect(rect, cell.properties.BrushColor.toQColor());
    } else {
        painter->fillRect(
            rect, colourOr(rowData.color, m_color.toQColor().isValid() ? m_color : platform::clWindow));
    }

    const QRect inner = rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
    if (!cell.picture.isNull()) {
        const QRect box = rect.adjusted(cell.padding, cell.padding, -cell.padding, -cell.padding);
        QSize size = cell.picture.deviceIndependentSize().toSize();
        if (cell.stretch == Stretch)
            size = box.size();
        else if (cell.stretch == StretchWithAspectRatio ||
                 ((cell.stretch == ShrinkWithAspectRatio || cell.stretch == Shrink) &&
                  (size.width() > box.width() || size.height() > box.height())))
            size.scale(box.size(), Qt::KeepAspectRatio);
        const int x = cell.hal == haLeft    ? box.left()
                      : cell.hal == haRight ? box.right() - size.width() + 1
                                            : box.center().x() - size.width() / 2;
        const int y = cell.val == vaTop      ? box.top()
                      : cell.val == vaBottom ? box.bottom() - size.height() + 1
                                             : box.center().y() - size.height() / 2;
        painter->drawPixmap(QRect(QPoint(x, y), size), cell.picture);
    }

    const QString text = shownText(col, row);
    if (!text.isEmpty()) {
        QColor color;
        if (selected && !fixed)
            color = colourOr(m_selectionTextColor, platform::clHighlightText);
        else if (!fixed && cell.fontColor.toQColor().isValid())
            color = cell.fontColor.toQColor();
        else if (!fixed && rowData.fontColor.toQColor().isValid())
            color = rowData.fontColor.toQColor();
        else
            color = platform::clWindowText.toQColor();
        const Qt::Alignment align = horizontal(cell.properties.Alignment.value_or(m_defaultAlignment));
        CellDocument doc(markupToHtml(text, m_multilineCells), paintFont(col, row), align, m_wordWrap,
                         inner.width());
        const int height = int(std::ceil(doc.doc.size().height()));
        // Text taller than the cell keeps its top line in view.
        const int y = m_vAlignment == vtaTop ? inner.top()
                      : m_vAlignment == vtaBottom
                          ? std::max(inner.top(), inner.bottom() + 1 - height)
                          : std::max(inner.top(), inner.top() + (inner.height() - height) / 2);
        painter->setClipRect(inner);
        painter->translate(inner.left(), y);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, color);
        doc.doc.documentLayout()->draw(painter, context);
        painter->restore();
        painter->save();
    }

    const bool horzLine = m_options.testFlag(fixed ? goFixedHorzLine : goHorzLine);
    const bool vertLine = m_options.testFlag(fixed ? goFixedVertLine : goVertLine);
    painter->setPen(platform::clSilver.toQColor());
    if (horzLine)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertLine)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

void TAdvStringGrid::AutoSizeRow(int ARow, int Padding) {
    checkRow(ARow);
    int height = QFontMetrics(ARow < m_fixedRows ? m_fixedFont : font()).height() + 2 * TextMargin;
    for (int c = 0; c < ColCount(); ++c)
        height = std::max(height, cellContentSize(c, ARow).height());
    setRowHeight(ARow, height + std::max(Padding, 0));
}
