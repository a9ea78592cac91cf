// What a person sees on the station: the fonts the windows name resolve to fonts of the same metrics, the
// bold face leaves no gaps inside a date, no label cuts its text, and the reactivation button shows that it
// can be pressed.
// Set QV_SCREENSHOT_DIR to keep the pictures the checks look at.
#include "station/Look.h"
#include "station/_numpad.h"
#include "tests/support/StationFixture.h"
#include "widgets/WidgetHelpers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>
#include <limits>

using testsupport::PosFixture;
using testsupport::StationFixture;

Q_DECLARE_METATYPE(PosFixture::Card)

namespace {

const QDate Today(2024, 5, 17);

void keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(dir + u'/' + name + QStringLiteral(".png"));
}

// Whether a column of the picture holds a pixel of the text's colour (anti-aliased edges included).
bool inkInColumn(const QImage& image, int x, const QColor& ink) {
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        const int distance =
            qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue());
        if (distance < 200 && c != image.pixelColor(0, 0))
            return true;
    }
    return false;
}

// Every one-line label shown in window keeps a clear column at both ends of its box (a cut text has ink
// there; a right-aligned one at its right end). Returns how many were looked at.
int labelsWhole(QWidget* window) {
    int looked = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QImage image = label->grab(label->contentsRect()).toImage();
        const QColor ink = label->palette().color(QPalette::WindowText);
        const QString name = label->objectName();
        if (inkInColumn(image, image.width() - 1, ink) ||
            ((label->alignment() & Qt::AlignHCenter) && inkInColumn(image, 0, ink))) {
            qWarning() << name << "cuts" << label->text();
            return -1;
        }
        ++looked;
    }
    return looked;
}

// The ink columns of one glyph, in the line's coordinates; empty (left > right) for a space.
struct Ink {
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
};

// Lays text out in font as a label does, then draws each glyph alone at its place in the line and finds
// the columns it inks, so that a glyph's ink is told apart from its neighbour's even where they overlap.
QVector<Ink> glyphInk(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int margin = font.pixelSize();
    const QSize size(qCeil(line.naturalTextWidth()) + 2 * margin, qCeil(line.height()) + 2 * margin);
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::black);
    QPainter all(&whole);
    all.setPen(Qt::red);
    line.draw(&all, QPointF(margin, margin));
    all.end();
    keep(whole, QStringLiteral("bold %1 px ").arg(font.pixelSize()) + QString(text).replace(u'/', u'-'));

    QVector<Ink> inks;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            QGlyphRun glyph = run;
            glyph.setGlyphIndexes({run.glyphIndexes().at(i)});
            glyph.setPositions({run.positions().at(i)});
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setPen(Qt::white);
            painter.drawGlyphRun(QPointF(margin, margin), glyph);
            painter.end();
            Ink ink;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qGray(image.pixel(x, y)) > 64) { // a quarter covered: ink the eye sees
                        ink.left = qMin(ink.left, x - margin);
                        ink.right = qMax(ink.right, x - margin);
                        break;
                    }
            inks.append(ink);
        }
    }
    return inks;
}

} // namespace

class TstDisplay : public QObject {
    Q_OBJECT

private slots:
    void fontsWithTheMetricsTheWindowsNeed_data();
    void fontsWithTheMetricsTheWindowsNeed();
    void boldDateHasNoGaps_data();
    void boldDateHasNoGaps();
    void noLabelCutsItsText_data();
    void noLabelCutsItsText();
    void keypadLabelsWhole();
    void reactivationButtonShowsHoverAndPress();
};

void TstDisplay::fontsWithTheMetricsTheWindowsNeed_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("drawnWith");
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Tahoma"; // Wine's Tahoma
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
}

void TstDisplay::fontsWithTheMetricsTheWindowsNeed() {
    QFETCH(QString, named);
    QFETCH(QString, drawnWith);
    QVERIFY(stationFontsLoaded());
    QFont font = stationFont(32);
    font.setFamilies({named});
    QCOMPARE(QFontInfo(font).family(), drawnWith);
    QVERIFY(QFontInfo(font).bold());
}

void TstDisplay::boldDateHasNoGaps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("blocked card") << "BLOQUEADO EM: 12/12/26" << 35;
    QTest::newRow("cancelled card") << "CANCELADO EM: 06/12/26" << 35;
    QTest::newRow("blocked card, button size") << "BLOQUEADO EM: 12/12/26" << 21;
}

// A refusal's date in the face the station draws bold Tahoma with: the glyphs fill their advances, so the
// blank after "/" and before ":" stays under half the blank a space leaves between two words (a face whose
// advances run past its glyphs shows "EM : 12/ 12/ 26").
void TstDisplay::boldDateHasNoGaps() {
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QVERIFY(stationFontsLoaded());
    const QFont font = stationFont(pixelSize);
    QVERIFY(QFontInfo(font).bold());
    const QVector<Ink> ink = glyphInk(font, text);
    QCOMPARE(ink.size(), text.size()); // one glyph for each character

    const qsizetype space = text.indexOf(u' ');
    const int wordSpace = ink[space + 1].left - ink[space - 1].right - 1;
    QVERIFY(wordSpace > 0);
    QStringList gaps;
    int looked = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'/' && text[i + 1] != u':')
            continue;
        ++looked;
        const int gap = ink[i + 1].left - ink[i].right - 1;
        if (2 * gap >= wordSpace)
            gaps << QStringLiteral("%1 px after \"%2\"").arg(gap).arg(text.left(i + 1));
    }
    QCOMPARE(looked, 3);
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(QStringLiteral(", ")) +
                                        QStringLiteral("; a word space is %1 px").arg(wordSpace)));
}

void TstDisplay::noLabelCutsItsText_data() {
    QTest::addColumn<QString>("outcome");
    QTest::newRow("card reactivated") << "reactivated";
    QTest::newRow("card not found") << "not found";
    QTest::newRow("blocked card") << "blocked";
    QTest::newRow("open consumption with its total") << "open consumption";
    QTest::newRow("welcome with a long name") << "welcome";
}

// Every label on screen after the outcome: the text keeps a clear column at both ends of its box (a cut
// text has ink there), at the window's design size.
void TstDisplay::noLabelCutsItsText() {
    QFETCH(QString, outcome);
    StationFixture f(QDateTime(Today, QTime(22, 0)));
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));
    f.pos().addCashDay(Today, true);
    PosFixture::Card card;
    card.numero = 5;
    card.minimo = 10.0;
    card.estado = outcome == u"reactivated" ? 4 : outcome == u"blocked" ? 2 : 0;
    card.data = QDateTime(Today, QTime(21, 0));
    card.cliente = 1;
    if (outcome != u"not found")
        f.pos().addCard(card);
    const QString LongName = QStringLiteral("MARIA MADALENA WWWWWWWWW MMMMMMMMMM DE ALBUQUERQUE");
    f.pos().addCustomer(1, LongName);
    if (outcome == u"open consumption")
        f.pos().addConsumption(5, 1234.5);
    Tmain& m = f.start();
    m.setGeometry(0, 0, 848, 600); // the design size, the narrowest the station is laid out for

    f.swipe(QStringLiteral("5"));
    if (outcome == u"reactivated") {
        QVERIFY(f.visible("btreact"));
        QTest::mouseClick(m.btreact, Qt::LeftButton);
        QVERIFY(f.visible("reactivado"));
        QCOMPARE(f.caption("reactivado"), QStringLiteral("CARTÃO REACTIVADO"));
    }
    QVERIFY2(f.dialogs().entries().isEmpty(), qPrintable(f.dialogs().entries().value(0).text));
    keep(m.grab().toImage(), QStringLiteral("outcome ") + outcome);

    QVERIFY(labelsWhole(&m) >= 2);
    // The verdicts keep the size they were laid out at; only a very long name is drawn smaller.
    for (QLabel* label : m.findChildren<QLabel*>())
        if (label->isVisible() && label->text() != LongName)
            QVERIFY2(widgets::labelFont(label).pixelSize() == label->font().pixelSize(),
                     qPrintable(label->objectName() + QStringLiteral(" is drawn smaller: ") + label->text()));
}

// The keypad's title and its display, with the longest number the station takes.
void TstDisplay::keypadLabelsWhole() {
    StationFixture f;
    f.setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("16"));
    Tmain& m = f.start();
    Tnumpad pad(&m);
    pad.show();
    for (int i = 0; i < 16; ++i)
        QTest::mouseClick(pad.A8, Qt::LeftButton);
    QCOMPARE(pad.visor->Caption(), QStringLiteral("8888888888888888"));
    keep(pad.grab().toImage(), QStringLiteral("keypad"));
    QCOMPARE(labelsWhole(&pad), 2);
}

// The button keeps its picture and caption in every state, and hover and press each look different.
void TstDisplay::reactivationButtonShowsHoverAndPress() {
    StationFixture f(QDateTime(Today, QTime(22, 0)));
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
    PosFixture::Card card;
    card.numero = 5;
    card.estado = 4;
    f.pos().addCard(card);
    Tmain& m = f.start();
    f.swipe(QStringLiteral("5"));
    TPNGButton* button = m.btreact;
    QVERIFY(button->isVisible());
    QCOMPARE(button->Caption(), QStringLiteral("REACTIVAR O CARTÃO"));

    const auto shot = [&](const char* name) {
        const QImage image = m.imagebox->grab(button->geometry()).toImage();
        keep(image, QStringLiteral("btreact ") + QLatin1String(name));
        return image;
    };
    const QImage normal = shot("normal");
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hover = shot("hover");
    button->setDown(true);
    const QImage down = shot("pressed");
    button->setDown(false);
    button->setAttribute(Qt::WA_UnderMouse, false);
    QCOMPARE(shot("normal again"), normal);
    QVERIFY(hover != normal);
    QVERIFY(down != normal);
    QVERIFY(down != hover);

    // Picture and caption are there in each state.
    const QRect picture = button->pictureRect();
    for (const QImage& image : {normal, hover, down}) {
        int picturePixels = 0;
        for (int x = picture.left() + 4; x < picture.right() - 4; ++x)
            picturePixels += image.pixelColor(x, picture.center().y()) != normal.pixelColor(1, 1);
        QVERIFY(picturePixels > picture.width() / 4);
        int captionColumns = 0;
        const QRect caption = button->captionRect();
        for (int x = caption.left(); x <= caption.right(); ++x)
            captionColumns +=
                inkInColumn(image.copy(QRect(x, caption.top(), 1, caption.height())), 0, Qt::white);
        // Letters and the gaps between them: most columns of the text's width hold ink.
        QVERIFY(captionColumns >
                QFontMetrics(button->captionFont()).horizontalAdvance(button->Caption()) / 2);
    }
    // The whole caption fits beside the picture.
    QVERIFY(QFontMetrics(button->captionFont()).horizontalAdvance(button->Caption()) <=
            button->captionRect().width());
}

QTEST_MAIN(TstDisplay)
#include "tst_display.moc"
