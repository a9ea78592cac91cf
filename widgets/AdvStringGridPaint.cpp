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
#include <optional>

using platform::TColor;

namespace {

// Room in pixels between a cell's edge and its text on each side: content widths subtract twice
// this and heights add twice this, so a 64-pixel column leaves 60 pixels for text.
constexpr int TextMargin = 2;

// Any alignment other than right or centre, taLeftJustify included, maps to left.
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
    // The comparison ignores case, so a FontName of "wingdings" also counts.
    return family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Header cells of row 0 that have a header entry are read through Cells and cut on every call.
// Every other cell keeps its cut text in Cell::shown, which is filled on first use and reused
// while it holds a value.
QString TAdvStringGrid::shownText(int col, int row) const {
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    QString text;
    if (row == 0 && col < m_columnHeaders.Count()) {
        text = shownPart(Cells(col, row));
    } else {
        // A long text is cut once, not at every paint.
        const Cell& cell = m_model->rows[row].cells[col];
        if (!cell.shown)
            cell.shown = shownPart(cell.text);
        text = *cell.shown;
    }
    // Only normal cells are converted: fixed cells are painted in FixedFont, which ignores the
    // cell's FontName. The conversion runs after cutting, so the limits count the typed codes, not
    // the symbols.
    return !fixed && isWingdings(m_model->rows[row].cells[col].properties.FontName) ? wingdingsToUnicode(text)
                                                                                    : text;
}

// Fixed cells take FixedFont whole and ignore their cell properties. Normal cells start from the
// widget's font, and each property changes it only when set.
QFont TAdvStringGrid::cellFont(int col, int row) const {
    if (row < m_fixedRows || col < m_fixedCols)
        return m_fixedFont;
    QFont f = font();
    const TCellProperties& p = m_model->rows[row].cells[col].properties;
    // Wingdings is swapped for a family list, so that DejaVu Sans is tried when Symbola is
    // missing.
    if (isWingdings(p.FontName))
        f.setFamilies({QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans")});
    else if (!p.FontName.isEmpty())
        f.setFamily(p.FontName);
    if (p.FontSize > 0)
        f.setPointSize(p.FontSize);
    // A set FontStyle replaces all four attributes, so an empty style clears any bold or italic
    // the grid's font had.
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
    // Only fixed cells with one-line text are fitted. Any '<' skips fitting, markup or not, since
    // tags would be measured as text.
    if ((row >= m_fixedRows && col >= m_fixedCols) || text.contains(u'\n') || text.contains(u'<'))
        return font;
    return widgets::fittedFont(font, text, columnWidth(col) - 2 * TextMargin);
}

// Each UTF-16 unit from 0x21 up to 0x21 plus the table size picks table entry code - 0x21. A
// character 'A' (0x41), for example, takes entry 32. Entries above 0xFFFF become surrogate pairs,
// so the result can be longer than the input.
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
        // Surrogate halves lie far above this range, so characters outside the basic plane pass
        // through unchanged.
        if (code >= 0x21 && code < 0x21 + std::size(symbols)) {
            const char32_t symbol = symbols[code - 0x21];
            result += QString::fromUcs4(&symbol, 1);
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

// The tags of the grid's markup; any other "<" is text.
const QRegularExpression& markupTag() {
    // Group 1 holds the closing slash, group 2 the i, b or u name, and group 3 the colour.
    // Matching ignores case and the quotes around the colour are optional, so <B> and <font
    // color=#A0B0C0> also count as tags.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)(i|b|u)>|<font\s+color\s*=\s*"?(#[0-9a-f]{6})"?\s*>|</font>)re"),
        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

bool hasMarkup(const QString& text) {
    // The cheap '<' test spares the regular expression for most texts.
    return text.contains(u'<') && markupTag().match(text).hasMatch();
}

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// One line cut to at most limit characters of text, the cut marked; its tags all stay, so what it opens it
// still closes. Empty when the line's text fits.
std::optional<QString> cutLine(QStringView line, qsizetype limit) {
    // The limit counts text characters only; tags cost nothing and are all kept. With limit 3,
    // "<b>abcdef</b>" becomes "<b>abc…</b>": the ellipsis goes in once, where text is first
    // dropped.
    const QString ellipsis(QChar(0x2026));
    if (!line.contains(u'<'))
        return line.size() > limit ? std::optional(line.left(limit).toString() + ellipsis) : std::nullopt;
    QString out;
    qsizetype kept = 0;
    qsizetype at = 0;
    bool marked = false;
    const QString text = line.toString();
    const auto keepText = [&](qsizetype from, qsizetype to) {
        const qsizetype n = std::min(to - from, limit - kept);
        if (n > 0) {
            out += text.mid(from, n);
            kept += n;
        }
        // The marked flag keeps later runs, which all keep zero characters, from adding more
        // ellipses.
        if (n < to - from && !marked) {
            out += ellipsis;
            marked = true;
        }
    };
    for (auto it = markupTag().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        keepText(at, m.capturedStart());
        out += m.captured();
        at = m.capturedEnd();
    }
    keepText(at, text.size());
    // A line whose text fits once its tags are left out returns empty, even though the caller saw
    // it as too long.
    return marked ? std::optional(out) : std::nullopt;
}

} // namespace

// The loop copies the text line by line, keeping each break as it was written. A line gets
// min(MaxShownLineChars, what is left of MaxShownChars) characters. The loop stops before a line
// once MaxShownLines lines or MaxShownChars characters are used.
QString TAdvStringGrid::shownPart(const QString& text) {
    // No text this short can break a limit: MaxShownLines breaks start no more lines than that.
    if (text.size() <= std::min(MaxShownLines, MaxShownLineChars))
        return text;
    QString out;
    qsizetype total = 0;
    int lines = 0;
    bool cut = false;
    bool lastLineCut = false;
    bool lineCut = false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
        // The check comes before the line is read, so a text that ends exactly at a limit is not
        // counted as cut.
        if (lines == MaxShownLines || total >= MaxShownChars) {
            cut = true;
            break;
        }
        const QStringView line = QStringView(text).mid(at, end - at);
        const qsizetype limit = std::min<qsizetype>(MaxShownLineChars, MaxShownChars - total);
        // A 600-character plain line goes through cutLine with limit 500 and comes back as 500
        // characters plus "…".
        const std::optional<QString> shortened = line.size() > limit ? cutLine(line, limit) : std::nullopt;
        lastLineCut = shortened.has_value();
        lineCut = lineCut || lastLineCut;
        out += lastLineCut ? QStringView(*shortened) : line;
        // A cut line counts the limit, that is the text characters it kept, not its tags or its
        // ellipsis.
        total += lastLineCut ? limit : line.size();
        out += QStringView(text).mid(end, next - end);
        ++lines;
        at = next;
    }
    if (!cut)
        return lineCut ? out : text; // the text itself shares its data with the cell's
    // Lines left out: the last line shown says so.
    qsizetype end = out.size();
    while (end > 0 && isBreak(out[end - 1]))
        --end;
    // A last line that cutLine already marked gets no second ellipsis.
    if (!lastLineCut)
        out.insert(end, QChar(0x2026));
    return out;
}

QString TAdvStringGrid::markupToHtml(const QString& text, bool multiline) {
    const QRegularExpression& tag = markupTag();
    QString plain = text;
    // Every break becomes one LF first, so the single-line case and the trailing-break chop treat
    // CR LF, CR and LF alike.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!multiline)
        plain.replace(u'\n', u' ');
    else if (plain.endsWith(u'\n'))
        plain.chop(1); // a break that ends the text starts no line of its own
    // white-space:pre keeps runs of spaces as typed, and the zero margin leaves spacing to
    // TextMargin.
    QString html = QStringLiteral("<p style=\"white-space:pre; margin:0\">");
    qsizetype at = 0;
    for (auto it = tag.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the text between tags is escaped, so "a<b>&</b>" becomes "a<b>&amp;</b>" inside the
        // paragraph.
        html += plain.mid(at, m.capturedStart() - at).toHtmlEscaped();
        // A non-empty group 2 means an i, b or u tag. It is rebuilt in lower case, with its slash
        // from group 1.
        if (m.capturedLength(2))
            html += u'<' + m.captured(1) + m.captured(2).toLower() + u'>';
        else if (m.capturedLength(3))
            html += QStringLiteral("<font color=\"%1\">").arg(m.captured(3));
        else
            html += QStringLiteral("</font>");
        at = m.capturedEnd();
    }
    html += plain.mid(at).toHtmlEscaped();
    // Breaks are turned into <br> last. A rebuilt tag holds no LF even when the matched tag had
    // one inside it.
    html.replace(u'\n', QStringLiteral("<br>"));
    return html + QStringLiteral("</p>");
}

namespace {

// Lays out one cell's HTML at a fixed width with no document margin. The width is raised to at
// least 1 for columns narrower than the two margins.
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

// The room a cell's picture takes with its padding; none without a picture.
QSize pictureRoom(const TAdvStringGridCellPicture* picture) {
    if (!picture)
        return QSize(0, 0);
    // A 16 by 16 picture with padding 2 takes 20 by 20.
    return picture->pixmap.deviceIndependentSize().toSize() +
           QSize(2 * picture->padding, 2 * picture->padding);
}

} // namespace

// The width is the layout's ideal width, and the height the laid-out height, each plus the margins
// and never below the picture's room. The text is left-aligned in cellFont, not the fitted
// paintFont.
QSize TAdvStringGrid::cellContentSize(int col, int row) const {
    const Cell& cell = m_model->rows[row].cells[col];
    const int width = columnWidth(col) - 2 * TextMargin;
    CellDocument text(markupToHtml(shownText(col, row), m_multilineCells), cellFont(col, row), Qt::AlignLeft,
                      m_wordWrap, width);
    QSize size(int(std::ceil(text.doc.idealWidth())) + 2 * TextMargin,
               int(std::ceil(text.doc.size().height())) + 2 * TextMargin);
    return size.expandedTo(pictureRoom(cell.picture.get()));
}

void TAdvStringGrid::paintCell(QPainter* painter, const QRect& rect, int col, int row, bool selected) const {
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    const RowData& rowData = m_model->rows[row];
    const Cell& cell = rowData.cells[col];
    // An unset colour yields an invalid QColor, so the fallback stands in for it.
    const auto colourOr = [](TColor color, TColor fallback) {
        const QColor c = color.toQColor();
        return c.isValid() ? c : fallback.toQColor();
    };

    painter->save();
    // The background is chosen in order: fixed, selected, the cell's brush, the row colour, then
    // Color, with clWindow when Color is unset.
    if (fixed) {
        painter->fillRect(rect, colourOr(m_fixedColor, platform::clBtnFace));
    } else if (selected) {
        const QColor from = colourOr(m_selectionColor, platform::clHighlight);
        // An unset SelectionColorTo falls back to SelectionColor, which gives a flat fill.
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

    // The text keeps TextMargin from the edges. A picture instead uses its own padding, measured
    // from the full cell rect.
    const QRect inner = rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
    if (const auto& picture = cell.picture) {
        const QRect box =
            rect.adjusted(picture->padding, picture->padding, -picture->padding, -picture->padding);
        QSize size = picture->pixmap.deviceIndependentSize().toSize();
        // Stretch fills the box and ignores the aspect ratio. StretchWithAspectRatio scales up or
        // down to fit the box. Both Shrink modes scale down, keeping the aspect ratio, and only
        // when the picture is too big. noStretch keeps the natural size.
        if (picture->stretch == Stretch)
            size = box.size();
        else if (picture->stretch == StretchWithAspectRatio ||
                 ((picture->stretch == ShrinkWithAspectRatio || picture->stretch == Shrink) &&
                  (size.width() > box.width() || size.height() > box.height())))
            size.scale(box.size(), Qt::KeepAspectRatio);
        // right() is inclusive, hence the +1. In a box from x 10, 40 wide (right 49), a 16-wide
        // picture aligned right starts at 34.
        const int x = picture->hal == haLeft    ? box.left()
                      : picture->hal == haRight ? box.right() - size.width() + 1
                                                : box.center().x() - size.width() / 2;
        const int y = picture->val == vaTop      ? box.top()
                      : picture->val == vaBottom ? box.bottom() - size.height() + 1
                                                 : box.center().y() - size.height() / 2;
        painter->drawPixmap(QRect(QPoint(x, y), size), picture->pixmap);
    }

    const QString text = shownText(col, row);
    if (!text.isEmpty()) {
        // Fixed cells always use the window text colour. A selected normal cell ignores its own
        // and its row's font colours.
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
        // The restore drops the clip and the translation before the lines are drawn, and the new
        // save gives the final restore a state to pop.
        painter->restore();
        painter->save();
    }

    // Fixed cells follow the goFixed options, normal cells the plain ones. Lines are silver and
    // run along the cell's bottom and right edges.
    const bool horzLine = m_options.testFlag(fixed ? goFixedHorzLine : goHorzLine);
    const bool vertLine = m_options.testFlag(fixed ? goFixedVertLine : goVertLine);
    painter->setPen(platform::clSilver.toQColor());
    if (horzLine)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertLine)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

TAdvStringGrid::FontFaces::FontFaces(const QFont& font)
    : font(font), base((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0)) {
    const QFontMetricsF& metrics = face(base);
    // Leading is counted only when positive, and the sum is rounded up to whole pixels.
    lineHeight = std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()));
}

const QFontMetricsF& TAdvStringGrid::FontFaces::face(int style) {
    // Each face is made on first use and then kept for the life of this object.
    if (!faces[style]) {
        // The face itself, without fallback fonts: a character it lacks may come from a taller font.
        QFont f = font;
        f.setStyleStrategy(QFont::NoFontMerging);
        f.setBold(style & 1);
        f.setItalic(style & 2);
        faces[style].emplace(f);
    }
    return *faces[style];
}

bool TAdvStringGrid::FontFaces::sameMetrics() {
    // Computed once: every face must match the base face in ascent, descent and leading.
    if (!same) {
        const QFontMetricsF& metrics = face(base);
        same = true;
        for (int style = 0; style < 4; ++style)
            if (face(style).ascent() != metrics.ascent() || face(style).descent() != metrics.descent() ||
                face(style).leading() != metrics.leading())
                same = false;
    }
    return *same;
}

TAdvStringGrid::FontFaces& TAdvStringGrid::facesOf(const QFont& font) const {
    auto found = m_faces.find(font);
    if (found == m_faces.end()) {
        // Reaching 64 fonts empties the whole cache; the entries are made again on demand.
        if (m_faces.size() >= 64) // cells in many fonts: start again rather than grow
            m_faces.clear();
        found = m_faces.insert(font, std::make_shared<FontFaces>(font));
    }
    return **found;
}

namespace {

// The height of a text from the font's metrics: its lines at the line height a laid-out document gives
// them. The grid's markup changes only bold and italic, which leave the height alone when the font's four
// faces share their metrics. Empty when only a layout can tell: faces of other metrics, tabs or other
// control characters, characters the face itself lacks (a fallback font may be taller), or lines that
// may wrap.
std::optional<int> textHeightByMetrics(const QString& text, TAdvStringGrid::FontFaces& faces, bool multiline,
                                       bool wrap, int width) {
    const bool markup = hasMarkup(text);
    // With markup, wrapping needs per-face widths and mixed metrics change the height, so both go
    // to a layout.
    if (markup && (wrap || !faces.sameMetrics()))
        return std::nullopt;
    const auto face = [&](int style) -> const QFontMetricsF& { return faces.face(style); };
    const int base = faces.base;
    const QFontMetricsF& metrics = face(base);

    // Bold and italic are counters, so nested tags stay in force until the last close. A close
    // without an open leaves the count at 0.
    int lines = 1;
    qsizetype lineStart = 0;
    // The current line's width is measured in the base face. Markup reaches here only with wrap
    // off, where every line fits.
    const auto fits = [&](qsizetype end) {
        return !wrap || metrics.horizontalAdvance(text.mid(lineStart, end - lineStart)) <= width;
    };
    // Text runs between tags, each in the face its tags give it.
    int bold = 0, italic = 0;
    const auto measureRun = [&](qsizetype from, qsizetype to) {
        const QFontMetricsF& runFace = face(base | (bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0));
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = text[i];
            // Without multiline a break is drawn as a space: ignored when nothing wraps, left to a
            // layout otherwise. With multiline, each break checks the line it ends. "a\n\n" gives
            // 2 lines, as markupToHtml's chop of the final break does.
            if (isBreak(c)) {
                if (!multiline) {
                    if (wrap)
                        return false; // drawn as a blank, where a line may wrap
                    continue;
                }
                if (!fits(i))
                    return false;
                if (c == u'\r' && i + 1 < to && text[i + 1] == u'\n')
                    ++i;
                lineStart = i + 1;
                if (lineStart < text.size()) // a break that ends the text starts no line of its own
                    ++lines;
                continue;
            }
            // Tabs and other control characters lay out unlike plain glyphs.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
            // Characters outside ASCII must exist in the run's own face; surrogate pairs are
            // joined before the check.
            if (c.unicode() >= 0x80) {
                char32_t code = c.unicode();
                if (c.isHighSurrogate() && i + 1 < to && text[i + 1].isLowSurrogate())
                    code = QChar::surrogateToUcs4(c, text[++i]);
                if (!runFace.inFontUcs4(code))
                    return false;
            }
        }
        return true;
    };
    qsizetype at = 0;
    if (markup) {
        for (auto it = markupTag().globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!measureRun(at, m.capturedStart()))
                return std::nullopt;
            const QStringView name = m.capturedView(2);
            const int step = m.capturedView(1).isEmpty() ? 1 : -1;
            if (name.compare(u"b", Qt::CaseInsensitive) == 0)
                bold = std::max(bold + step, 0);
            else if (name.compare(u"i", Qt::CaseInsensitive) == 0)
                italic = std::max(italic + step, 0);
            at = m.capturedEnd();
        }
    }
    // This is the only width check without multiline. Three lines at a line height of 15 give 45.
    if (!measureRun(at, text.size()) || !fits(text.size())) // the last line; without multiline, all
        return std::nullopt;
    return int(std::ceil(lines * faces.lineHeight));
}

} // namespace

int TAdvStringGrid::cellContentHeight(int col, int row) const {
    const Cell& cell = m_model->rows[row].cells[col];
    const int width = columnWidth(col) - 2 * TextMargin;
    const QString text = shownText(col, row);
    const QFont font = cellFont(col, row);
    // The metrics path is tried first and a QTextDocument layout only when it gives up. Both start
    // from cellFont and add the margins, and the result is never below the picture's room.
    int height;
    if (const auto plain =
            textHeightByMetrics(text, facesOf(font), m_multilineCells, m_wordWrap, std::max(width, 1))) {
        height = *plain + 2 * TextMargin;
    } else {
        const CellDocument doc(markupToHtml(text, m_multilineCells), font, Qt::AlignLeft, m_wordWrap, width);
        height = int(std::ceil(doc.doc.size().height())) + 2 * TextMargin;
    }
    return std::max(height, pictureRoom(cell.picture.get()).height());
}

int TAdvStringGrid::autoRowHeight(int row) const {
    // The floor is one line of the fixed font in fixed rows, or of the grid font elsewhere, plus
    // margins. Every column, fixed ones included, can raise it.
    int height = QFontMetrics(row < m_fixedRows ? m_fixedFont : font()).height() + 2 * TextMargin;
    for (int c = 0; c < ColCount(); ++c)
        height = std::max(height, cellContentHeight(c, row));
    return height;
}

void TAdvStringGrid::AutoSizeRow(int ARow, int Padding) {
    // checkRow raises EListError before anything is queued or sized.
    checkRow(ARow);
    // During an update a row is queued once, and a later call only replaces its padding.
    // AutoSizeRow(3, 4) then AutoSizeRow(3, -2) queues row 3 once with padding 0.
    if (m_updateCount > 0) {
        RowData& data = m_model->rows[ARow];
        if (data.pendingAutoSize < 0)
            m_pendingAutoSize.push_back(ARow);
        data.pendingAutoSize = std::max(Padding, 0);
        return;
    }
    setRowHeight(ARow, autoRowHeight(ARow) + std::max(Padding, 0));
}
