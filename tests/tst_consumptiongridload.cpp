// The consumption grid loading a table and seat of a real SQLite point of sale (the demo's schema and
// seed): the link-file search, the statements in both dialects, the cells, comments, colours and
// selection, the money text, and the two error messages.
#include "components/ConsumptionGrid.h"
#include "components/ConsumptionGridStatements.h"
#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Executable.h"
#include "platform/Query.h"
#include "tests/support/GridLines.h"
#include "tests/support/Network.h"
#include "tests/support/PosFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::Connection;
using platform::Query;
using platform::RecordingDialogs;
using platform::TColor;
using testsupport::PosFixture;
namespace sql = consumptiongrid;

using testsupport::closedPort;

namespace {

// The texts the venue's SQL Server receives, as the point of sale's own programs send them: the plain and
// transparente templates filled (table 5 seat 2 without the code column; table 12 seat 0 with it) and
// rewritten, the schema probe and the three sub-queries.
const QString PlainFilled =
    u";with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,ordempedido) as (select c.id,c.codigo,"
    u"c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, convert(char(5), "
    u"c.datahora, 108) AS hora,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,"
    u"c.uid_propriedade,c.podeapagar,c.ordempedido from consumo c left join produtos p on p.codigo = "
    u"c.codigo left join empregados e on e.codigo = c.empid where id2 = 0),set2 (id,descricao,"
    u"idcomment) as (select id2,descricao = CASE WHEN ISNULL(qtd, 1) <> 1 THEN '+ ' + "
    u"CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + descricao END, id AS idcomment from "
    u"consumo where id2 > 0 and descricao is not null union all select c.id2,c.obs, 0 AS idcomment "
    u"from consumo c where c.obs is not null and c.obs <> '') select db1.descricao,db1.qtd,db1.valor,"
    u"db2.descricao as comentarios,cor,db1.id as id, db1.uid_caracteristica, db1.uid_propriedade,"
    u"db1.podeapagar,db1.codigo, db2.idcomment, db1.ordempedido from set1 as db1 left join set2 as "
    u"db2 on db2.id = db1.id where db1.mesa = 5 and db1.lugar = 2 order by db1.id asc;"_qs;
// Differs from the plain text in two ways: set1 carries e.transparente, and transparente is named
// in the final select list. The filled list starts with db1.codigo, and the filter uses table 12,
// seat 0 as literals.
const QString TransparentFilled =
    u";with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,transparente,ordempedido) as (select c.id,"
    u"c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, "
    u"convert(char(5), c.datahora, 108) AS hora,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.podeapagar,e.transparente,c.ordempedido from consumo c "
    u"left join produtos p on p.codigo = c.codigo left join empregados e on e.codigo = c.empid where "
    u"id2 = 0),set2 (id,descricao,idcomment) as (select id2,descricao = CASE WHEN ISNULL(qtd, 1) <> 1 "
    u"THEN '+ ' + CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + descricao END, id AS "
    u"idcomment from consumo where id2 > 0 and descricao is not null union all select c.id2,c.obs, 0 "
    u"AS idcomment from consumo c where c.obs is not null and c.obs <> '') select db1.codigo,"
    u"db1.descricao,db2.descricao as comentarios,cor,db1.id as id, db1.uid_caracteristica, "
    u"db1.uid_propriedade,db1.podeapagar, db2.idcomment, transparente, db1.ordempedido from set1 as "
    u"db1 left join set2 as db2 on db2.id = db1.id where db1.mesa = 12 and db1.lugar = 0 order by "
    u"db1.id asc;"_qs;
// Returns one row per matching column, so the tests read the answer as a RecordCount of 1 while
// empregados has transparente and 0 once that column is dropped.
const QString ProbeTsql = u"SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME='empregados' and "
                          u"COLUMN_NAME='transparente'"_qs;
// The only parameter, :id2, is the id of the main line whose sub-lines are wanted;
// sqliteSubQueriesAndProbe binds 111.
const QString SubLineTsql = u"SELECT qtd, descricao, obs FROM consumo WHERE id2 = :id2"_qs;
// Bound by :uid and :codigo. Rows come ordered by the type's name, which is why the expected lists
// in sqliteSubQueriesAndProbe run alphabetically by type.
const QString CharacteristicTsql =
    u"SELECT caracteristicas_tipo.valor as tipo, caracteristicas_valor.valor as valor FROM "
    u"produtos_caracteristicas INNER JOIN caracteristicas_valor ON "
    u"produtos_caracteristicas.valor_caracteristica = caracteristicas_valor.id INNER JOIN "
    u"caracteristicas_tipo ON caracteristicas_valor.id_caracteristica = caracteristicas_tipo.id WHERE "
    u"produtos_caracteristicas.uid=:uid AND produtos_caracteristicas.cod_produto=:codigo ORDER BY "
    u"caracteristicas_tipo.valor"_qs;
// Takes four parameters: table, seat, product code and line uid. Changing only the seat, as
// sqliteSubQueriesAndProbe does, is enough to get no rows.
const QString PropertyTsql =
    u"SELECT propriedades_tipo.nome as tipo, consumo_propriedades.valor_propriedade as valor FROM "
    u"consumo_propriedades INNER JOIN propriedades_tipo ON propriedades_tipo.id = "
    u"consumo_propriedades.idpropriedade WHERE consumo_propriedades.mesa=:mesa AND "
    u"consumo_propriedades.lugar=:lugar AND consumo_propriedades.idproduto=:codigo AND "
    u"consumo_propriedades.id=:uid ORDER BY propriedades_tipo.nome"_qs;

// Prefix of the message for a failed first connection. The tests check only that the text starts
// with it and also names the cause.
const QString ConnectError = QStringLiteral("Ocorreu um erro ao ligar com a base de dados: ");
// Prefix of the message for a failure after the connection is up. A failing main statement, a
// locked file, a failing sub-query and a database file removed after the first load all give it.
const QString LoadError = QStringLiteral("Ocorreu um erro a carregar os dados para a grelha: ");
// Every column type from 1 to 10, in order. In a grid built with it, the column index is the type
// minus one: column 1 is the description (type 2) and column 8 the status (type 9).
const QList<int> AllTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The comment lines of a description cell, in order, without their markup.
QStringList commentsOf(const QString& cell) {
    // Captures the text of each comment line: a CRLF, two blanks, then an italic font tag with a
    // six-digit hex colour. The lazy (.*?) stops at the first closing font tag, so two comments in
    // one cell stay apart. The description before the first CRLF is never matched.
    static const QRegularExpression line(
        QStringLiteral("\r\n  <i><font color=\"#[0-9A-Fa-f]{6}\">(.*?)</font></i>"));
    QStringList out;
    for (auto it = line.globalMatch(cell); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The colour texts the comment lines of a cell carry.
QStringList colourTextsOf(const QString& cell) {
    // Matches the colour of every font tag, with hex digits in either case. This lets the
    // selection tests compare the literal #ffffff against #0000FF.
    static const QRegularExpression colour(QStringLiteral("<font color=\"(#[0-9A-Fa-f]{6})\">"));
    QStringList out;
    for (auto it = colour.globalMatch(cell); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// SHA-256 of the whole file, or an empty array when the file cannot be opened.
// nullsAndOddColumnsGiveEmptyCells compares the hash before and after a load to show the file was
// not written.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Pixels of a cell's rectangle in a grab whose colour leans clearly towards one primary.
int pixelsLeaning(const QImage& image, const QRect& rect, int channel) {
    // Counts pixels in the inclusive rectangle whose chosen channel (0 red, 1 green, 2 blue) beats
    // both others by more than 60. For channel 2, a pixel of (30, 40, 200) counts, since 200 > 100
    // and 200 > 90; a grey (128, 128, 128) never counts.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            // (channel + 1) % 3 and (channel + 2) % 3 are the two other channels. For channel 1
            // they are 2 and 0, so green is compared with blue and with red.
            if (v[channel] > v[(channel + 1) % 3] + 60 && v[channel] > v[(channel + 2) % 3] + 60)
                ++n;
        }
    return n;
}

} // namespace

// Each private slot is one test. init builds a freshly seeded database, link file and message
// recorder before it, and cleanup undoes them, so no test sees another's rows, links or messages.
class TestConsumptionGridLoad : public QObject {
    Q_OBJECT

private:
    // Owns the folder that holds the database and link files; cleanup deletes it after releasing
    // the fixture.
    QTemporaryDir* m_tmp = nullptr;
    // The seeded point-of-sale database with its link file, rebuilt for each test.
    std::unique_ptr<PosFixture> m_fx;
    // Borrowed pointer to the recorder handed to the dialog service in init; it stays valid until
    // cleanup replaces the service. The tests count its entries to know how many messages a load
    // showed.
    RecordingDialogs* m_dialogs = nullptr;

    // A grid with columns of the given types (the width of each column from a small table), shown.
    std::unique_ptr<TQVConsumptionGrid> makeGrid(const QList<int>& types = AllTypes,
                                                 QSize size = {1000, 700}) {
        // Indexed by column type, so entry 0 is never read. Any type outside 1 to 10 gets 40: type
        // 3 reads widths[3] = 40, and type 11 falls back to 40. The widths only shape the layout
        // that the drawing and scrolling tests look at.
        static const int widths[] = {0, 60, 300, 40, 40, 80, 80, 70, 70, 32, 55};
        auto grid = std::make_unique<TQVConsumptionGrid>();
        for (int t : types)
            grid->AddColumn(TColumnType(t), t >= 1 && t <= 10 ? widths[t] : 40, QString());
        // The grid is sized and shown so that row heights, cell rectangles, scrolling and grabs
        // come from a real layout.
        grid->resize(size);
        grid->show();
        return grid;
    }

    // Row 0 is the header, so data ids start at row 1; a grid with only the header gives an empty
    // list.
    static QList<int> ids(const TQVConsumptionGrid& grid) {
        QList<int> out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out << grid.GetIDAtRowPosition(r);
        return out;
    }

    // Returns the first row holding the line id, or -1 when no data row holds it.
    static int rowOf(const TQVConsumptionGrid& grid, int id) {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.GetIDAtRowPosition(r) == id)
                return r;
        return -1;
    }

    // Writes a link file named name in the fixture's folder for the database file db.
    QString link(const QString& name, const QString& db) {
        // Links go into the fixture's folder, which init made the executable folder, so the grid's
        // own search can find them by name.
        const QString path = m_fx->dir() + u'/' + name;
        PosFixture::writeLinkFile(path, PosFixture::sqliteInitString(db));
        return path;
    }

    // A second database with the demo's rows, its first line renamed, to tell the two apart.
    QString otherDatabase() {
        const QString path = m_fx->dir() + QStringLiteral("/other.db");
        QFile::remove(path);
        QFile::copy(m_fx->posPath(), path);
        testsupport::SqlFile other(path);
        other.exec(QStringLiteral("UPDATE consumo SET descricao = 'Outra base' WHERE id = 101"));
        return path;
    }

    static QString firstDescription(TQVConsumptionGrid& grid) {
        // Takes column 0 of row 1 up to the first CRLF: the description without its comment lines.
        // Callers use grids whose column 0 is the description. The result is empty when only the
        // header row is present.
        return grid.RowCount() > 1 ? grid.Cells(0, 1).section(QStringLiteral("\r\n"), 0, 0) : QString();
    }

private slots:
    void init() {
        // The order of these steps matters. The fixture lives in the temporary folder and is
        // seeded from the demo script. Its folder then becomes the executable folder, where the
        // link search starts.
        m_tmp = new QTemporaryDir;
        QVERIFY(m_tmp->isValid());
        m_fx = std::make_unique<PosFixture>(m_tmp->filePath(QStringLiteral("pos")));
        m_fx->pos().runScript(PosFixture::demoDir() + QStringLiteral("/seed.sql"));
        platform::SetExecutableFolder(m_fx->dir());
        // The dialog service takes ownership of the recorder; the raw pointer is kept only to read
        // the messages each load shows.
        auto dialogs = std::make_unique<RecordingDialogs>();
        m_dialogs = dialogs.get();
        platform::setDialogService(std::move(dialogs));
        // Portuguese formats give the comma decimals, the blank group separator and the euro sign
        // that the money cells are compared with.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    }

    void cleanup() {
        // Undone in reverse order. The dialog service and executable folder are reset first. The
        // fixture is released before the temporary folder is deleted, so no database handle is
        // still open while its files go.
        platform::setDialogService(nullptr);
        platform::SetExecutableFolder(QString());
        m_fx.reset();
        delete m_tmp;
        m_tmp = nullptr;
    }

    // --- statements -----------------------------------------------------------------------------------

    void tsqlTextsAreTheVenuesOwn_data() {
        // Each row compares a statement's tsql text, as built by the statements module, with the
        // constant above, character for character.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // The select list given here is copied verbatim into the statement, and the table and seat
        // become literals in the final where clause.
        QTest::newRow("plain, no code column")
            << sql::mainStatement(sql::Template::Plain, QStringLiteral("db1.descricao,db1.qtd,db1.valor"), 5,
                                  2)
                   .tsql
            << PlainFilled;
        QTest::newRow("transparente, code column")
            << sql::mainStatement(sql::Template::Transparent, QStringLiteral("db1.codigo,db1.descricao"), 12,
                                  0)
                   .tsql
            << TransparentFilled;
        // The probe and the three sub-query texts take no arguments, so their text is fixed.
        QTest::newRow("probe") << sql::probeText().tsql << ProbeTsql;
        QTest::newRow("sub-lines") << sql::subLineText().tsql << SubLineTsql;
        QTest::newRow("characteristics") << sql::characteristicText().tsql << CharacteristicTsql;
        QTest::newRow("properties") << sql::propertyText().tsql << PropertyTsql;
    }
    void tsqlTextsAreTheVenuesOwn() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The mapping from column type to field comes from the statements module's own comma text.
    void selectListFollowsTheColumns() {
        platform::TStringList mapping;
        mapping.setCommaText(sql::columnToFieldMappingText());
        platform::TStringList types(QStringList{"2", "3", "6"});
        QCOMPARE(sql::selectList(mapping, types), QStringLiteral("db1.descricao,db1.qtd,db1.valor"));
        // Odd types read NULL: the statement still opens.
        platform::TStringList odd(QStringList{"10", "11", "abc", "02"});
        // '10' maps to db1.hora, while '11', 'abc' and '02' each become NULL. The '02' case shows
        // the lookup compares the type as text, not as a number.
        QCOMPARE(sql::selectList(mapping, odd), QStringLiteral("db1.hora,NULL,NULL,NULL"));
    }

    // The SQLite texts on the demo data: set1's main lines with set2's comments, one record per comment.
    void sqliteTemplatesReturnTheLinesAndTheirComments_data() {
        // kind is a Template cast to int, and table is the table number, always read at seat 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("table");
        QTest::addColumn<QStringList>("records"); // "id|comentarios|idcomment", sorted
        const QStringList table1 = {"101|NULL|NULL",    "102|+ 2 Gelo|104",          "102|+ Limão|103",
                                    "102|Copo balão|0", "110|+ Acompanhamentos|111", "120|NULL|NULL",
                                    "130|NULL|NULL",    "131|Sem açúcar|0"};
        const QStringList table2 = {"150|NULL|NULL", "151|NULL|NULL", "152|NULL|NULL", "153|+ Limão|154"};
        // Grouped: the three equal beers are one record, the newest line's.
        const QStringList table2Grouped = {"152|NULL|NULL", "153|+ Limão|154"};
        // Every template runs on both tables; only the grouped ones fold the alike beers of table
        // 2 into one record.
        for (auto [kind, name] :
             {std::pair{sql::Template::Plain, "plain"}, std::pair{sql::Template::Transparent, "transparente"},
              std::pair{sql::Template::Grouped, "grouped"},
              std::pair{sql::Template::GroupedTransparent, "grouped transparente"}}) {
            const bool grouped = kind == sql::Template::Grouped || kind == sql::Template::GroupedTransparent;
            QTest::addRow("%s, table 1", name) << int(kind) << 1 << table1;
            QTest::addRow("%s, table 2", name) << int(kind) << 2 << (grouped ? table2Grouped : table2);
        }
    }
    // Runs one template against the seeded file and compares its records, sorted, with the
    // expected list.
    void sqliteTemplatesReturnTheLinesAndTheirComments() {
        QFETCH(int, kind);
        QFETCH(int, table);
        QFETCH(QStringList, records);
        Connection cn;
        cn.setConnectionString(m_fx->posConnectionString());
        // A fixed select list that includes hora; each template adds the named fields itself, and
        // those are checked below.
        Query q(&cn, QStringLiteral("main"),
                sql::mainStatement(sql::Template(kind),
                                   QStringLiteral("db1.descricao,db1.qtd,db1.valor,db1.hora"), table, 0));
        q.Open();
        QStringList got;
        qint64 previous = 0;
        // Ids are checked only for non-decreasing order, since a line with several comments
        // repeats its id.
        for (; !q.Eof(); q.Next()) {
            const qint64 id = q.FieldAsInteger(QStringLiteral("id"));
            QVERIFY(id >= previous); // ascending id
            previous = id;
            auto text = [&](const char* f) {
                return q.FieldIsNull(QString::fromLatin1(f)) ? QStringLiteral("NULL")
                                                             : q.FieldAsString(QString::fromLatin1(f));
            };
            // Null fields are written as the text NULL, so they differ from an empty string in the
            // sorted comparison.
            got << QStringLiteral("%1|%2|%3").arg(id).arg(text("comentarios"), text("idcomment"));
            // Every template gives the fields the loading reads by name.
            for (const char* f :
                 {"codigo", "podeapagar", "uid_caracteristica", "uid_propriedade", "ordempedido", "cor"})
                QVERIFY2(q.hasField(QString::fromLatin1(f)), f);
        }
        // Sorted because the order of one line's comments is not part of this check;
        // loadsEveryKindOfLine compares that order with the statement separately.
        got.sort();
        QCOMPARE(got, records);
    }

    // Reads single fields of chosen records to pin the time, colour and grouped sums that the
    // SQLite templates produce.
    void sqliteTemplatesGiveTimeColourAndGroupSums() {
        Connection cn;
        cn.setConnectionString(m_fx->posConnectionString());
        // Opens a fresh query and returns it moved to the record with the given id, or at its end
        // when no record has that id.
        auto row = [&](sql::Template t, int table, qint64 id) {
            auto q = std::make_unique<Query>(
                &cn, QStringLiteral("main"),
                sql::mainStatement(t, QStringLiteral("db1.codigo,db1.qtd,db1.valor,db1.hora"), table, 0));
            q->Open();
            while (!q->Eof() && q->FieldAsInteger(QStringLiteral("id")) != id)
                q->Next();
            return q;
        };
        auto plain = row(sql::Template::Plain, 1, 101);
        // hora is the line's time cut to hours and minutes.
        QCOMPARE(plain->FieldAsString(QStringLiteral("hora")), QStringLiteral("20:05"));
        QCOMPARE(plain->FieldAsInteger(QStringLiteral("cor")), 13168840);
        QCOMPARE(row(sql::Template::Plain, 1, 110)->FieldAsInteger(QStringLiteral("cor")),
                 16577500); // unknown
        QCOMPARE(row(sql::Template::Plain, 1, 102)->FieldAsInteger(QStringLiteral("cor")), 16577500); // none
        QCOMPARE(row(sql::Template::Transparent, 1, 120)->FieldAsInteger(QStringLiteral("transparente")), 1);
        // Grouped with transparente, table 2: the record for 152 stands for three alike lines.
        auto grouped = row(sql::Template::GroupedTransparent, 2, 152);
        QVERIFY(!grouped->Eof());
        // Quantity and value are sums over the three lines: the quantity is 3, and the value
        // matches the 7,50 € that the grouped grid row shows. Time, podeapagar and transparente
        // come from the newest line.
        QCOMPARE(grouped->FieldAsCurrency(QStringLiteral("qtd")), platform::Currency::fromInt(3));
        QCOMPARE(grouped->FieldAsCurrency(QStringLiteral("valor")), platform::Currency::fromRaw(75000));
        QCOMPARE(grouped->FieldAsString(QStringLiteral("hora")), QStringLiteral("21:40"));
        QCOMPARE(grouped->FieldAsInteger(QStringLiteral("podeapagar")), 1);
        QCOMPARE(grouped->FieldAsInteger(QStringLiteral("transparente")), 0);
    }

    // Runs the three sub-queries with bound parameters and the schema probe directly on the seeded
    // file.
    void sqliteSubQueriesAndProbe() {
        Connection cn;
        cn.setConnectionString(m_fx->posConnectionString());
        Query sub(&cn, QStringLiteral("sub"), sql::subLineText());
        sub.setParam(QStringLiteral("id2"), 111);
        sub.Open();
        QStringList lines;
        for (; !sub.Eof(); sub.Next())
            lines << QStringLiteral("%1|%2|%3")
                         .arg(sub.FieldIsNull(QStringLiteral("qtd"))
                                  ? QStringLiteral("NULL")
                                  : sub.FieldAsString(QStringLiteral("qtd")),
                              sub.FieldAsString(QStringLiteral("descricao")),
                              sub.FieldAsString(QStringLiteral("obs")));
        // A NULL quantity reads as NULL, and the last record is an observation without a
        // description. In the grid they become '  + 2 Batata frita', '  + Salada', '  + Arroz', '
        // + Ovo estrelado' and '  sem sal': a quantity of 1, 0 or none shows no number.
        QCOMPARE(lines, QStringList({"2|Batata frita|", "1|Salada|", "0|Arroz|", "NULL|Ovo estrelado|",
                                     "NULL||sem sal"}));

        // Calls Open each time, so the same query can run again after its parameters change.
        auto typeValues = [](Query& q) {
            QStringList out;
            for (q.Open(); !q.Eof(); q.Next())
                out << q.FieldAsString(QStringLiteral("tipo")) + u'=' +
                           q.FieldAsString(QStringLiteral("valor"));
            return out;
        };
        // Characteristics of line uid 1 for product 610, which the grid shows under the steak as '
        // * type: value'.
        Query characteristics(&cn, QStringLiteral("car"), sql::characteristicText());
        characteristics.setParam(QStringLiteral("uid"), 1);
        characteristics.setParam(QStringLiteral("codigo"), 610);
        QCOMPARE(typeValues(characteristics), QStringList({"Ponto=Mal passado", "Tamanho=Grande"}));
        Query properties(&cn, QStringLiteral("prop"), sql::propertyText());
        properties.setParam(QStringLiteral("mesa"), 1);
        properties.setParam(QStringLiteral("lugar"), 0);
        properties.setParam(QStringLiteral("codigo"), 620);
        properties.setParam(QStringLiteral("uid"), 1);
        QCOMPARE(typeValues(properties), QStringList({"Molho=Cogumelos", "Sem=Cebola"}));
        // Only the seat changes. The properties belong to seat 0, so seat 1 finds nothing.
        properties.setParam(QStringLiteral("lugar"), 1); // another seat's line
        QCOMPARE(typeValues(properties), QStringList());

        Query probe(&cn, QStringLiteral("probe"), sql::probeText());
        probe.Open();
        QCOMPARE(probe.RecordCount(), 1);
        // Reopening the same probe query runs it again against the changed schema.
        m_fx->exec(QStringLiteral("ALTER TABLE empregados DROP COLUMN transparente"));
        probe.Open();
        QCOMPARE(probe.RecordCount(), 0);
    }

    // --- link-file search -----------------------------------------------------------------------------

    void linkFileSearch_data() {
        // The rows walk down the search order: an explicit UDLFile first, then the priority name,
        // then QVRest, then QVPos, each found without regard to case. 'Outra base' means the link
        // to other.db won; 'Cerveja' means the fixture's own link won.
        QTest::addColumn<QStringList>("otherLinks"); // link files to other.db in the executable's folder
        QTest::addColumn<bool>("dropQVRest");
        QTest::addColumn<QString>("udlFile"); // relative to the folder; empty: none
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("expected"); // first line's description
        QTest::newRow("UDLFile first, found without regard to case")
            << QStringList{"other.udl"} << false << "OTHER.UDL"
            << "QVRest"
            << "Outra base";
        QTest::newRow("UDLFile missing: the folder's QVRest") << QStringList{} << false << "missing.udl"
                                                              << "QVRest"
                                                              << "Cerveja";
        QTest::newRow("priority before QVRest") << QStringList{"outro.udl"} << false << ""
                                                << "Outro"
                                                << "Outra base";
        QTest::newRow("priority missing: QVRest") << QStringList{} << false << ""
                                                  << "Outro"
                                                  << "Cerveja";
        // A QVPos link exists, but the fixture's QVRest link is still there and is taken first.
        QTest::newRow("QVRest before QVPos") << QStringList{"QVPos.UDL"} << false << ""
                                             << "QVRest"
                                             << "Cerveja";
        // dropQVRest removes the fixture's QVRest link, so only the lower-case qvpos link is left
        // to find.
        QTest::newRow("QVPos last") << QStringList{"qvpos.udl"} << true << ""
                                    << "QVRest"
                                    << "Outra base";
    }
    // Each row writes its links, names the explicit file and priority, and loads table 1 seat 0
    // with a single description column.
    void linkFileSearch() {
        QFETCH(QStringList, otherLinks);
        QFETCH(bool, dropQVRest);
        QFETCH(QString, udlFile);
        QFETCH(QString, priority);
        QFETCH(QString, expected);
        // other.db is built even for rows that do not link to it, so every row starts from the
        // same files.
        const QString other = otherDatabase();
        for (const QString& name : otherLinks)
            link(name, other);
        if (dropQVRest)
            QVERIFY(QFile::remove(m_fx->posLinkPath()));
        auto grid = makeGrid({2});
        if (!udlFile.isEmpty())
            grid->setUDLFile(m_fx->dir() + u'/' + udlFile);
        grid->setUDLFilePriority(priority);
        // Loads table 1, seat 0, with false as the third argument, so no return picture is
        // involved.
        grid->RefreshList(1, 0, false);
        QVERIFY(grid->udlFilePresent());
        QCOMPARE(firstDescription(*grid), expected);
        // No message is shown: every row leaves a working link to find.
        QVERIFY(m_dialogs->entries().isEmpty());
    }

    void noLinkFileIsSearchedAgainUntilFoundThenNever() {
        // With the fixture's link removed and no other link present, the first load finds nothing.
        // It makes no connection, draws no rows and shows no message.
        QVERIFY(QFile::remove(m_fx->posLinkPath()));
        auto grid = makeGrid({2, 3});
        grid->RefreshList(1, 0, false);
        QVERIFY(!grid->udlFilePresent());
        QVERIFY(!grid->dbIsConnected());
        QCOMPARE(grid->RowCount(), 3); // untouched: as constructed
        QCOMPARE(grid->gridObjectCount(), 0);
        QVERIFY(m_dialogs->entries().isEmpty());

        // The link is written after the failed search, and the next load finds it.
        link(QStringLiteral("QVRest.udl"), m_fx->posPath());
        grid->RefreshList(1, 0, false);
        QVERIFY(grid->dbIsConnected());
        QCOMPARE(firstDescription(*grid), QStringLiteral("Cerveja"));

        // Found once: a link file named later is never looked for.
        grid->setUDLFile(link(QStringLiteral("other.udl"), otherDatabase()));
        // The new explicit link points to other.db, yet the description stays Cerveja. The
        // connection made from the first link found is kept and the new name is not searched.
        grid->RefreshList(1, 0, false);
        QCOMPARE(firstDescription(*grid), QStringLiteral("Cerveja"));
    }

    // --- loading --------------------------------------------------------------------------------------

    void loadsEveryKindOfLine() {
        // Uses all ten types, and true adds the return picture. Table 1, seat 0 has six main
        // lines.
        auto grid = makeGrid();
        grid->RefreshList(1, 0, true);
        QVERIFY(m_dialogs->entries().isEmpty());
        // The probe found transparente in the seeded schema, so the row colours checked below
        // follow it.
        QVERIFY(grid->transparentExists());
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130, 131}));
        // One grid object per data row.
        QCOMPARE(grid->gridObjectCount(), 6);

        const int beer = rowOf(*grid, 101), gin = rowOf(*grid, 102), steak = rowOf(*grid, 110),
                  burger = rowOf(*grid, 120), water = rowOf(*grid, 130);
        // Code, description, quantity, VAT, price, value, reference, discount, status, time.
        QCOMPARE(grid->Cells(0, beer), QStringLiteral("101"));
        QCOMPARE(grid->Cells(1, beer), QStringLiteral("Cerveja\r\n"));
        // A quantity of 2 at 2,50 € each gives the 5,00 € value two lines below.
        QCOMPARE(grid->Cells(2, beer), QStringLiteral("2"));
        QCOMPARE(grid->Cells(3, beer), QStringLiteral("23"));
        QCOMPARE(grid->Cells(4, beer), QStringLiteral("2,50 €"));
        QCOMPARE(grid->Cells(5, beer), QStringLiteral("5,00 €"));
        QCOMPARE(grid->Cells(6, beer), QStringLiteral("CERV33"));
        QCOMPARE(grid->Cells(7, beer), QString()); // discount 0
        QCOMPARE(grid->Cells(7, burger), QStringLiteral("12,5%"));
        QCOMPARE(grid->Cells(5, burger), QStringLiteral("9,63 €")); // 9.625 half away from zero
        QCOMPARE(grid->Cells(5, water), QStringLiteral("-1,50 €"));
        QCOMPARE(grid->Cells(9, beer), QStringLiteral("20:05"));

        // Status: 1 sent (Wingdings "3", a green page), 2 held ("I", a red hand), 3 and 0 empty.
        QCOMPARE(grid->Cells(8, beer), QStringLiteral("3"));
        // The status symbol's colour is held as the cell's font colour.
        QCOMPARE(grid->FontColors(8, beer), platform::clGreen);
        QCOMPARE(grid->Cells(8, steak), QStringLiteral("I"));
        QCOMPARE(grid->FontColors(8, steak), platform::clRed);
        QCOMPARE(grid->Cells(8, burger), QString());
        QCOMPARE(grid->Cells(8, water), QString());
        QCOMPARE(grid->CellProperties(8, beer).FontName, QStringLiteral("Wingdings"));
        QCOMPARE(grid->CellProperties(8, beer).FontSize, 12);

        // Alignment, fonts and brush.
        for (int col = 0; col < 10; ++col) {
            // Every cell of a line has no brush and is centred, except the description, which is
            // left-justified. The status cell's font was checked above, so it is skipped here.
            TCellProperties& cell = grid->CellProperties(col, beer);
            QCOMPARE(cell.BrushColor, platform::clNone);
            QCOMPARE(cell.Alignment.value(), col == 1 ? platform::taLeftJustify : platform::taCenter);
            if (col != 8) {
                QCOMPARE(cell.FontName, QStringLiteral("Tahoma"));
                QCOMPARE(cell.FontSize, 8);
                QCOMPARE(cell.FontStyle.value(), platform::TFontStyles(platform::fsBold));
            }
        }

        // Comments: attached lines with and without quantity, an observation; sub-lines of quantities
        // 2, 1, 0 and none and an observation, then characteristics; properties; a return.
        QCOMPARE(
            commentsOf(grid->Cells(1, steak)),
            QStringList({"+ Acompanhamentos", "  + 2 Batata frita", "  + Salada", "  + Arroz",
                         "  + Ovo estrelado", "  sem sal", " * Ponto: Mal passado", " * Tamanho: Grande"}));
        // Properties show as ' * name: value', in the statement's order by name.
        QCOMPARE(commentsOf(grid->Cells(1, burger)), QStringList({" * Molho: Cogumelos", " * Sem: Cebola"}));
        QCOMPARE(commentsOf(grid->Cells(1, water)), QStringList({"DEVOLUÇÃO"}));
        // Only the return line, 130, gets a picture, and it sits in column 0.
        QCOMPARE(grid->pictureCount(), 1);
        QVERIFY(grid->HasPicture(0, water));
        // The exact text of the cell: the description and a CRLF, then each comment as two blanks
        // plus an italic #0000FF tag, each ending in its own CRLF.
        QCOMPARE(
            grid->Cells(1, burger),
            QStringLiteral("Hambúrguer\r\n  <i><font color=\"#0000FF\"> * Molho: Cogumelos</font></i>\r\n"
                           "  <i><font color=\"#0000FF\"> * Sem: Cebola</font></i>\r\n"));

        // Three comments, one row, in the order the statement gives them.
        Connection cn;
        cn.setConnectionString(m_fx->posConnectionString());
        Query q(&cn, QStringLiteral("main"),
                sql::mainStatement(sql::Template::Transparent, QStringLiteral("db1.descricao"), 1, 0));
        QStringList order;
        for (q.Open(); !q.Eof(); q.Next())
            if (q.FieldAsInteger(QStringLiteral("id")) == 102)
                order << q.FieldAsString(QStringLiteral("comentarios"));
        QCOMPARE(order.size(), 3);
        QCOMPARE(commentsOf(grid->Cells(1, gin)), order);

        // Font colours: podeapagar 1 new (red), 0 and NULL old (black).
        QCOMPARE(grid->RowFontColor(steak), TColor(0x0000FF));
        // Both podeapagar 0 and NULL give the same black.
        QCOMPARE(grid->RowFontColor(beer), TColor(0));
        QCOMPARE(grid->RowFontColor(burger), TColor(0)); // NULL
        // Row colours: the employee's, the default for none and for an unknown one, none when transparente.
        QCOMPARE(grid->RowColor(beer), TColor(13168840));
        QCOMPARE(grid->RowColor(gin), TColor(16577500));
        QCOMPARE(grid->RowColor(steak), TColor(16577500));
        QCOMPARE(grid->RowColor(burger), platform::clNone);
        // The return line's employee has its own colour.
        QCOMPARE(grid->RowColor(water), TColor(13169151));
    }

    // A busy table: one row per line, the extra under every third line as its comment line, every row as
    // tall as its text, the last row selected.
    void loadsTwoThousandLines() {
        // Adds 2000 open lines on table 30, seat 2, with ids starting at 5000.
        testsupport::addOpenLines(m_fx->pos(), {.table = 30, .seat = 2, .lines = 2000, .firstId = 5000});
        auto grid = makeGrid();
        grid->RefreshList(30, 2, true);
        QVERIFY(m_dialogs->entries().isEmpty());
        // One header row plus one row per line makes 2001 rows.
        QCOMPARE(grid->RowCount(), 2001);
        QCOMPARE(grid->gridObjectCount(), 2000);
        // Row 1 has no comment line and row 3 has one; every other row's height is compared with
        // these two.
        const int oneLine = grid->RowHeights(1), withComment = grid->RowHeights(3);
        QVERIFY(withComment > oneLine);
        for (int k = 1; k <= 2000; ++k) {
            // Line ids step by two: row 1 holds 5000, row 3 holds 5004 and row 2000 holds 8998.
            QCOMPARE(grid->GetIDAtRowPosition(k), 5000 + 2 * (k - 1));
            const QString cell = grid->Cells(1, k);
            QCOMPARE(cell.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Artigo %1").arg(k));
            // extraCommentOf(k) gives the comment line row k must carry. An empty text means none,
            // and then the cell has no tag and the single-line height.
            const QString extra = testsupport::extraCommentOf(k);
            QCOMPARE(commentsOf(cell), extra.isEmpty() ? QStringList() : QStringList{extra});
            QCOMPARE(colourTextsOf(cell), extra.isEmpty() ? QStringList() : QStringList{"#0000FF"});
            QCOMPARE(grid->RowHeights(k), extra.isEmpty() ? oneLine : withComment);
        }
        // Sizing these rows again must not change their heights, which shows each row was sized
        // with its final text, comments included.
        for (const int k : {1, 3, 1998, 2000}) { // sized with what the row finally holds
            const int loaded = grid->RowHeights(k);
            grid->AutoSizeRow(k, 0);
            QCOMPARE(grid->RowHeights(k), loaded);
        }
        // Only the last row is selected, and its description cell lies inside the viewport, so the
        // grid has scrolled to it.
        QVERIFY(grid->RowSelect(2000));
        QVERIFY(!grid->RowSelect(1999));
        QVERIFY(grid->viewport()->rect().contains(grid->cellRect(1, 2000)));
    }

    // A description of a megabyte loads whole into its cell and is drawn cut, its comment lines still
    // under it: the row is as tall as with a short description.
    void hugeDescriptionLoadsAndShowsCut() {
        auto grid = makeGrid();
        grid->RefreshList(1, 0, true);
        // Height of the burger's row with its usual description and two property comments, taken
        // before the description grows.
        const int usual = grid->RowHeights(rowOf(*grid, 120));
        const QString huge = QStringLiteral("Hambúrguer da casa com tudo ").repeated(40000); // 1.1 M
        m_fx->exec(QStringLiteral("UPDATE consumo SET descricao = ? WHERE id = 120"), {huge});
        grid->RefreshList(1, 0, true);
        QVERIFY(m_dialogs->entries().isEmpty());
        const int burger = rowOf(*grid, 120);
        const QString cell = grid->Cells(1, burger);
        // The cell holds the whole text, not a shortened copy, followed by the comment lines.
        QVERIFY(cell.startsWith(huge + QStringLiteral("\r\n")));
        QCOMPARE(commentsOf(cell), QStringList({" * Molho: Cogumelos", " * Sem: Cebola"}));
        // The height is unchanged, so the cut happens when drawing, not in the cell text.
        QCOMPARE(grid->RowHeights(burger), usual);
        // Lets pending paint events run before the viewport is grabbed.
        QApplication::processEvents();
        const QImage shot = grid->viewport()->grab().toImage();
        // Channel 2 is blue. More than 20 clearly blue pixels show the comment lines are still
        // drawn under the cut description.
        QVERIFY(pixelsLeaning(shot, grid->cellRect(1, burger), 2) > 20); // the blue comment lines
    }

    void returnWithoutDevPosHasNoMark() {
        // Types 1 and 2 put the description in column 1.
        auto grid = makeGrid({1, 2});
        grid->RefreshList(1, 0, false);
        const int water = rowOf(*grid, 130);
        QCOMPARE(grid->pictureCount(), 0);
        QVERIFY(!grid->HasPicture(0, water));
        // Without the return flag, the water line gets neither the picture nor the DEVOLUÇÃO
        // comment line.
        QCOMPARE(grid->Cells(1, water), QStringLiteral("Água\r\n"));
    }

    void missingReturnPictureReachesTheCaller() {
        Q_CLEANUP_RESOURCE(returnmark);
        auto grid = makeGrid({2});
        bool thrown = false;
        try {
            grid->RefreshList(1, 0, true);
        } catch (const platform::EFileError& e) {
            // Only an EFileError whose message names Devolucao14 counts; any other exception ends
            // the test as an error.
            thrown = e.message().contains(QStringLiteral("Devolucao14"));
        }
        // Reloaded before the checks, because a failing QVERIFY returns at once and would leave
        // the resource unloaded for the tests that follow.
        Q_INIT_RESOURCE(returnmark);
        QVERIFY(thrown);
        QVERIFY(m_dialogs->entries().isEmpty());
        // The five lines before the return stay drawn, and the error goes to the caller rather
        // than to a dialog.
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130})); // the rows drawn so far stay
    }

    void descriptionWithoutCodeColumnStillGetsCharacteristicsAndProperties() {
        // Types 2 and 3 put the description in column 0 with no code column, yet the lookups by
        // product code still run.
        auto grid = makeGrid({2, 3});
        grid->RefreshList(1, 0, false);
        // mid(6) skips the attached line and its five sub-line comments, leaving the two
        // characteristics that follow them.
        QCOMPARE(commentsOf(grid->Cells(0, rowOf(*grid, 110))).mid(6),
                 QStringList({" * Ponto: Mal passado", " * Tamanho: Grande"}));
        QCOMPARE(commentsOf(grid->Cells(0, rowOf(*grid, 120))),
                 QStringList({" * Molho: Cogumelos", " * Sem: Cebola"}));
    }

    void withoutTransparenteEveryRowTakesItsColour() {
        // Without the column, the probe finds nothing, so a template without transparente is used.
        m_fx->exec(QStringLiteral("ALTER TABLE empregados DROP COLUMN transparente"));
        auto grid = makeGrid({2});
        grid->RefreshList(1, 0, false);
        QVERIFY(!grid->transparentExists());
        // The burger's row now takes its employee's colour instead of no colour.
        QCOMPARE(grid->RowColor(rowOf(*grid, 120)), TColor(15457535));
        QVERIFY(m_dialogs->entries().isEmpty());
    }

    void groupedRowsOpenWithTheirNewestLine() {
        auto grid = makeGrid();
        // Alike lines of a table are merged into one row.
        grid->setGroupQuantities(true);
        grid->RefreshList(2, 0, false);
        QVERIFY(m_dialogs->entries().isEmpty());
        QCOMPARE(ids(*grid), QList<int>({152, 153}));
        // With AllTypes, column 2 is the quantity and column 5 the value.
        QCOMPARE(grid->Cells(2, 1), QStringLiteral("3"));
        QCOMPARE(grid->Cells(5, 1), QStringLiteral("7,50 €"));
        QCOMPARE(grid->Cells(9, 1), QStringLiteral("21:40")); // the newest line's time
        QCOMPARE(grid->RowFontColor(1), TColor(0x0000FF));    // and its podeapagar
        QCOMPARE(commentsOf(grid->Cells(1, 2)), QStringList({"+ Limão"}));
        // A table whose lines are all different shows them as they are.
        grid->RefreshList(1, 0, false);
        // Table 1 has no alike lines, so grouping leaves its six rows as they were.
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130, 131}));
    }

    void tableWithoutLinesShowsTheHeaderOnly() {
        auto grid = makeGrid();
        // The first load leaves the return picture in place, so the checks below show that the
        // next load clears it.
        grid->RefreshList(1, 0, true);
        QCOMPARE(grid->pictureCount(), 1);
        // Table 3 has no lines.
        grid->RefreshList(3, 0, true);
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->FixedRows(), 1);
        QCOMPARE(grid->gridObjectCount(), 0);
        QCOMPARE(grid->pictureCount(), 0);
        // Past the last row, the id reads as 0.
        QCOMPARE(grid->GetIDAtRowPosition(1), 0);
        // With only the header row, no row is selected.
        QVERIFY(!grid->RowSelect(0));
        QVERIFY(m_dialogs->entries().isEmpty());
    }

    void moneyTextInTheLocalesFormat_data() {
        QTest::addColumn<double>("preco");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        // 2.345 and -2.345 round to 2,35 and -2,35: halves go away from zero in both directions.
        QTest::newRow("2.345 rounds up") << 2.345 << int(platform::ffCurrency) << "2,35 €";
        QTest::newRow("-2.345 rounds away from zero") << -2.345 << int(platform::ffCurrency) << "-2,35 €";
        QTest::newRow("2.3449 rounds down") << 2.3449 << int(platform::ffCurrency) << "2,34 €";
        QTest::newRow("0") << 0.0 << int(platform::ffCurrency) << "0,00 €";
        // Thousands take a plain blank as the separator, so 12345.678 becomes '12 345,68 €'.
        QTest::newRow("thousands: a plain blank") << 12345.678 << int(platform::ffCurrency) << "12 345,68 €";
        // A four-digit integer part such as 1234 is not grouped, while 1234567 is grouped in every
        // place.
        QTest::newRow("four digits: no group") << 1234.5 << int(platform::ffCurrency) << "1234,50 €";
        QTest::newRow("a million: every group")
            << 1234567.01 << int(platform::ffCurrency) << "1 234 567,01 €";
        // ffNumber gives the same digits and groups but no currency sign.
        QTest::newRow("a million as a number") << 1234567.01 << int(platform::ffNumber) << "1 234 567,01";
    }
    void moneyTextInTheLocalesFormat() {
        QFETCH(double, preco);
        QFETCH(int, format);
        QFETCH(QString, text);
        // Inserts a single line in table 9 with only preco set. The grid has one column, type 5,
        // so the price is column 0 of row 1.
        m_fx->exec(QStringLiteral(
                       "INSERT INTO consumo (mesa, lugar, id2, descricao, preco) VALUES (9, 0, 0, 'x', ?)"),
                   {preco});
        auto grid = makeGrid({5});
        // The format passed here chooses between currency text and plain number text.
        grid->setCurrencyFormat(platform::TFloatFormat(format));
        grid->RefreshList(9, 0, false);
        QCOMPARE(grid->Cells(0, 1), text);
    }

    // Quantities, rates and discounts as the venue's program writes them: at most 15 significant digits,
    // so a sum of tenths reads as a person would write it.
    void numberCellsShowFifteenDigits_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");        // qtd, iva or desconto
        QTest::addColumn<QList<double>>("values"); // one line each, all alike: grouped when more than one
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("beyond15"); // the stored or summed double needs more than 15 digits
        // Three lines of 0.1 add up to 0.30000000000000004 at 17 digits; this is the case for the
        // grouped row.
        const QList<double> tenths = {0.1, 0.1, 0.1};
        // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 significant digits it reads 0.3.
        QTest::newRow("stored 0.1 + 0.2") << "pt_PT"
                                          << "qtd" << QList<double>{0.1 + 0.2} << "0,3" << true;
        QTest::newRow("three lines of 0.1, grouped") << "pt_PT"
                                                     << "qtd" << tenths << "0,3" << true;
        QTest::newRow("whole quantity") << "pt_PT"
                                        << "qtd" << QList<double>{2.0} << "2" << false;
        QTest::newRow("large quantity, no group")
            << "pt_PT"
            << "qtd" << QList<double>{1234567.5} << "1234567,5" << false;
        // 4/3 needs 17 digits to show its binary value; at 15 it is 1.33333333333333, which is
        // what the cell shows.
        QTest::newRow("VAT of a third") << "pt_PT"
                                        << "iva" << QList<double>{4.0 / 3.0} << "1,33333333333333" << true;
        QTest::newRow("VAT 0.1 + 0.7") << "pt_PT"
                                       << "iva" << QList<double>{0.1 + 0.7} << "0,8" << true;
        QTest::newRow("discount 12.5") << "pt_PT"
                                       << "desconto" << QList<double>{12.5} << "12,5%" << false;
        QTest::newRow("discount 0.1 + 0.2") << "pt_PT"
                                            << "desconto" << QList<double>{0.1 + 0.2} << "0,3%" << true;
        // With en_US the decimal separator is a dot.
        QTest::newRow("en_US quantity") << "en_US"
                                        << "qtd" << QList<double>{0.1 + 0.2} << "0.3" << true;
    }
    void numberCellsShowFifteenDigits() {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QList<double>, values);
        QFETCH(QString, text);
        QFETCH(bool, beyond15);
        // Sets the row's locale before any text is formatted.
        QLocale::setDefault(QLocale(locale));
        for (double v : values)
            m_fx->exec(
                QStringLiteral("INSERT INTO consumo (mesa, lugar, id2, descricao, %1) VALUES (9, 0, 0, "
                               "'x', ?)")
                    .arg(field),
                {v});
        // Sums the field over table 9. For one line this is the stored value itself; for several
        // it is the grouped sum.
        const double stored =
            m_fx->value(QStringLiteral("SELECT SUM(%1) FROM consumo WHERE mesa = 9").arg(field)).toDouble();
        // Checks the data first: 17 and 15 significant digits differ exactly when the double
        // carries more than 15 digits. So every row marked beyond15 really tests the cut. For 0.1
        // + 0.2, 17 digits give 0.30000000000000004 and 15 give 0.3.
        QCOMPARE(QByteArray::number(stored, 'g', 17) != QByteArray::number(stored, 'g', 15), beyond15);
        // Maps the field to its type: qtd to 3, iva to 4, desconto to 8. That column becomes
        // column 1, after the description.
        const int type = field == u"qtd" ? 3 : field == u"iva" ? 4 : 8;
        auto grid = makeGrid({2, type});
        // Grouping is on only for several lines, so the cell shows their sum.
        grid->setGroupQuantities(values.size() > 1);
        grid->RefreshList(9, 0, false);
        QVERIFY(m_dialogs->entries().isEmpty());
        // Grouped or not, the table has one data row.
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->Cells(1, 1), text);
    }

    void nullsAndOddColumnsGiveEmptyCells() {
        m_fx->exec(
            QStringLiteral("UPDATE consumo SET codigo = NULL, descricao = NULL, qtd = NULL, iva = NULL,"
                           " preco = NULL, valor = NULL, desconto = NULL, impstatus = NULL, datahora = NULL,"
                           " empid = NULL, uid_caracteristica = NULL, uid_propriedade = NULL,"
                           " podeapagar = NULL, ordempedido = NULL WHERE id = 101"));
        // The hash is taken before the grid opens the file.
        const QByteArray before = fileHash(m_fx->posPath());
        auto grid = makeGrid(AllTypes);
        // Adds two columns of types the grid does not know after the ten known ones; they become
        // columns 10 and 11.
        grid->AddColumn(QStringLiteral("11"), 30, QStringLiteral("X"));
        grid->AddColumn(QStringLiteral("abc"), 30, QStringLiteral("Y"));
        grid->RefreshList(1, 0, true);
        QVERIFY(m_dialogs->entries().isEmpty());
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130, 131}));
        const QStringList expected = {"", "\r\n", "", "", "0,00 €", "0,00 €", "", "", "", "", "", ""};
        for (int col = 0; col < expected.size(); ++col)
            QCOMPARE(grid->Cells(col, 1), expected[col]);
        QCOMPARE(grid->Cells(10, 2), QString()); // type 11
        QCOMPARE(grid->Cells(11, 2), QString()); // type abc
        // A NULL employee gives the default colour.
        QCOMPARE(grid->RowColor(1), TColor(16577500));
        // The grid only reads.
        QCOMPARE(fileHash(m_fx->posPath()), before);
    }

    // --- comments and selection -----------------------------------------------------------------------

    void commentLinesOutsideTheDataRowsChangeNothing_data() {
        // Covers rows outside 1 to RowCount - 1, and a grid with no description column.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("row");
        QTest::newRow("header row") << QList<int>{2} << 0;
        // RowCount for table 1, seat 0 is 7, one past the last row.
        QTest::newRow("RowCount") << QList<int>{2} << 7;
        QTest::newRow("negative") << QList<int>{2} << -1;
        QTest::newRow("no description column") << QList<int>{1, 3} << 1;
    }
    void commentLinesOutsideTheDataRowsChangeNothing() {
        QFETCH(QList<int>, types);
        QFETCH(int, row);
        auto grid = makeGrid(types);
        grid->RefreshList(1, 0, false);
        // The header plus the six lines of table 1, seat 0.
        QCOMPARE(grid->RowCount(), 7);
        // Every cell is recorded, header included, to show the call changed nothing.
        QStringList before;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                before << grid->Cells(c, r);
        grid->AddCommentsToRow(row, QStringLiteral("nota"));
        QStringList after;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                after << grid->Cells(c, r);
        QCOMPARE(after, before);
    }

    void commentLineReplacesTheLastTwoCharacters() {
        auto grid = makeGrid({2});
        // Loads table 1, seat 1 so that row 1 exists; its cell is then replaced with a single
        // character.
        grid->RefreshList(1, 1, false);
        grid->setCells(0, 1, QStringLiteral("X"));
        // 'X' is only one character long, so removing two characters takes it all. The note goes
        // in as given, with its <, > and & not escaped.
        grid->AddCommentsToRow(1, QStringLiteral("a <b> & c"));
        QCOMPARE(grid->Cells(0, 1),
                 QStringLiteral("\r\n  <i><font color=\"#0000FF\">a <b> & c</font></i>\r\n"));
    }

    void lastRowSelectedInViewWithWhiteCommentsAndTheSwapOnAClick() {
        // 600 by 220 cannot hold every row.
        auto grid = makeGrid({1, 2, 3}, {600, 220}); // too low for all rows: the last must be scrolled to
        grid->RefreshList(1, 0, false);
        const int last = grid->RowCount() - 1;
        QCOMPARE(grid->GetIDAtRowPosition(last), 131);
        QVERIFY(grid->RowSelect(last));
        QVERIFY(!grid->RowSelect(1));
        QVERIFY(grid->viewport()->rect().contains(grid->cellRect(1, last)));
        QVERIFY(!grid->viewport()->rect().contains(grid->cellRect(1, 1)));
        // Only the selected row's comment colours are white, written #ffffff in lower case. Other
        // rows keep #0000FF, and the comparisons are on the exact text.
        for (int r = 1; r <= last; ++r)
            for (const QString& colour : colourTextsOf(grid->Cells(1, r)))
                QCOMPARE(colour, r == last ? QStringLiteral("#ffffff") : QStringLiteral("#0000FF"));
        QCOMPARE(colourTextsOf(grid->Cells(1, last)).size(), 1);

        // A click on the steak's row: its comments turn white, the last row's go back.
        const int steak = rowOf(*grid, 110);
        // Scrolled into view first, so the cell has a non-empty rectangle to click.
        grid->ScrollInView(1, steak, spLeading);
        const QRect cell = grid->cellRect(1, steak);
        QVERIFY(!cell.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(grid->RowSelect(steak));
        // All eight of the steak's comment lines turn white.
        QCOMPARE(colourTextsOf(grid->Cells(1, steak)), QStringList(8, QStringLiteral("#ffffff")));
        // The last row loses the selection, and its comment goes back to #0000FF.
        QCOMPARE(colourTextsOf(grid->Cells(1, last)), QStringList({"#0000FF"}));
    }

    void statusSymbolsAreDrawnInGreenAndRed() {
        // Types 2 and 9 make column 1 the status cell.
        auto grid = makeGrid({2, 9});
        grid->RefreshList(1, 0, false);
        QApplication::processEvents();
        // The whole widget is grabbed, while cellRect is in viewport coordinates. offset is the
        // viewport's origin inside the widget and is added to each rectangle.
        const QImage shot = grid->grab().toImage();
        const QPoint offset = grid->viewport()->mapTo(grid.get(), QPoint(0, 0));
        const int beer = rowOf(*grid, 101), steak = rowOf(*grid, 110);
        QVERIFY(pixelsLeaning(shot, grid->cellRect(1, beer).translated(offset), 1) > 10);  // green page
        QVERIFY(pixelsLeaning(shot, grid->cellRect(1, steak).translated(offset), 0) > 10); // red hand
        // The symbols Wingdings shows at those codes, not the letters.
        QCOMPARE(TAdvStringGrid::wingdingsToUnicode(grid->Cells(1, beer)), QString::fromUcs4(U"\U0001F5CF"));
        // Both cell texts are single letters that wingdingsToUnicode turns into the code points
        // given.
        QCOMPARE(TAdvStringGrid::wingdingsToUnicode(grid->Cells(1, steak)), QString::fromUcs4(U"\U0001F590"));
    }

    // --- errors ---------------------------------------------------------------------------------------

    // A link whose database cannot be opened at the first load: the connection message, nothing drawn.
    void connectionFailuresGiveTheConnectionMessage_data() {
        // An empty initString removes the database file instead of changing the link.
        QTest::addColumn<QString>("initString"); // the link's new content; empty: the database file removed
        QTest::addColumn<QString>("named");      // what the message names
        QTest::newRow("database file gone") << QString() << "pos.db";
        QTest::newRow("link without properties") << "; nothing here"
                                                 << "no connection properties";
        QTest::newRow("unknown provider") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=pos.mdb"
                                          << "Microsoft.Jet.OLEDB.4.0";
        // Uses a port found closed. Connect Timeout=2 keeps the failing attempt short. The text
        // holds a password that must not appear in the message.
        QTest::newRow("unreachable server")
            << QStringLiteral("Provider=SQLOLEDB.1;Password=S3cr3tPw;User ID=sa;Initial Catalog=QVRest;"
                              "Data Source=127.0.0.1,%1;Connect Timeout=2")
                   .arg(closedPort())
            << "SQLOLEDB.1";
    }
    void connectionFailuresGiveTheConnectionMessage() {
        QFETCH(QString, initString);
        QFETCH(QString, named);
        // No load happens before the failure, so this is the first connection.
        auto grid = makeGrid({1, 2});
        const int rowsBefore = grid->RowCount();
        if (initString.isEmpty())
            QVERIFY(QFile::remove(m_fx->posPath()));
        else
            PosFixture::writeLinkFile(m_fx->posLinkPath(), initString);
        // Loads table 2, seat 0.
        grid->RefreshList(2, 0, false);
        // Exactly one message, checked for the connection prefix, the cause and the error icon.
        QCOMPARE(m_dialogs->entries().size(), 1);
        const RecordingDialogs::Entry box = m_dialogs->entries().first();
        QVERIFY2(box.text.startsWith(ConnectError), qPrintable(box.text));
        QVERIFY2(box.text.contains(named), qPrintable(box.text));
        // The link's password must not reach the message.
        QVERIFY2(!box.text.contains(QStringLiteral("S3cr3tPw")), qPrintable(box.text));
        QCOMPARE(box.icon, platform::MsgIcon::Error);
        QCOMPARE(grid->RowCount(), rowsBefore); // the grid is left as it was
    }

    // The connection stays open after the first load: a database file removed later is the loading
    // message, naming the file, and the rows of the last load stay.
    void databaseGoneAfterALoadGivesTheLoadingMessage() {
        // The first load opens the connection, which stays open.
        auto grid = makeGrid({1, 2});
        grid->RefreshList(1, 0, false);
        const QList<int> before = ids(*grid);
        QVERIFY(!before.isEmpty());
        // The file is removed after the connection is open, so the next load fails while loading,
        // not while connecting.
        QVERIFY(QFile::remove(m_fx->posPath()));
        grid->RefreshList(2, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 1);
        const QString text = m_dialogs->entries().first().text;
        QVERIFY2(text.startsWith(LoadError), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("pos.db")), qPrintable(text));
        // The rows of table 1 stay, although table 2 was asked for.
        QCOMPARE(ids(*grid), before);
    }

    void serverLinkNeverShowsItsPassword() {
        // A link file named explicitly, pointing at a closed port.
        const QString path = m_fx->dir() + QStringLiteral("/server.udl");
        PosFixture::writeLinkFile(path, QStringLiteral("Provider=SQLOLEDB.1;Password=S3cr3tPw;User ID=sa;"
                                                       "Initial Catalog=QVRest;Data Source=127.0.0.1,%1;"
                                                       "Connect Timeout=2")
                                            .arg(closedPort()));
        auto grid = makeGrid({2});
        grid->setUDLFile(path);
        grid->RefreshList(1, 0, false);
        // dbIsConnected reads true here, while the message shown is still the connection one.
        QVERIFY(grid->dbIsConnected());
        // transparentExists is false, and the probe added no message of its own.
        QVERIFY(!grid->transparentExists()); // the probe failed quietly
        QCOMPARE(m_dialogs->entries().size(), 1);
        const QString text = m_dialogs->entries().first().text;
        QVERIFY2(text.startsWith(ConnectError), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("S3cr3tPw")), qPrintable(text));
        // The rows stay at the three the grid had when it was built.
        QCOMPARE(grid->RowCount(), 3);
    }

    void failingStatementGivesTheLoadMessage_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        // Dropping a joined table, or a column the statement names, makes the main statement fail,
        // and the message names what is missing.
        QTest::newRow("no products") << "DROP TABLE produtos"
                                     << "produtos";
        QTest::newRow("no employees") << "DROP TABLE empregados"
                                      << "empregados";
        QTest::newRow("a column missing") << "ALTER TABLE consumo DROP COLUMN podeapagar"
                                          << "podeapagar";
    }
    void failingStatementGivesTheLoadMessage() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        auto grid = makeGrid({1, 2});
        // Loads table 1 first so there are rows to keep.
        grid->RefreshList(1, 0, false);
        const QList<int> before = ids(*grid);
        m_fx->exec(change);
        // Table 2 is asked for after the schema change.
        grid->RefreshList(2, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 1);
        const QString text = m_dialogs->entries().first().text;
        QVERIFY2(text.startsWith(LoadError), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QCOMPARE(ids(*grid), before); // the query never opened: the previous rows stay
    }

    // Another program holds the point of sale locked: the load waits out one busy wait and gives one
    // message, the rows stay; once the lock is gone the next load works, the schema probe included.
    void lockedDatabaseGivesOneMessage() {
        // The grid is built before the lock, so its first load happens under it.
        auto grid = makeGrid({1, 2});
        // A separate connection to the same file, used only to hold the lock.
        testsupport::SqlFile locker(m_fx->posPath());
        locker.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // The first load under lock: the schema probe and the main statement both need the file,
        // yet only one message appears.
        grid->RefreshList(1, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 1);
        QString text = m_dialogs->entries().first().text;
        QVERIFY2(text.startsWith(LoadError), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("locked")), qPrintable(text));
        // No rows are drawn: RowCount stays at the three the grid was built with, and no line
        // objects exist.
        QCOMPARE(grid->RowCount(), 3);
        QCOMPARE(grid->gridObjectCount(), 0);

        // Once the lock is released, the next load works and adds no message, so the count stays
        // at one.
        locker.exec(QStringLiteral("COMMIT"));
        grid->RefreshList(1, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 1);
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130, 131}));
        // The probe was made now: the burger's employee is transparent, so its row has no colour.
        QVERIFY(grid->transparentExists());
        QCOMPARE(grid->RowColor(rowOf(*grid, 120)), platform::clNone);

        // Locked again after the probe: the main statement's wait alone, one message, the rows stay.
        grid->connection()->setBusyTimeout(200);
        // The busy timeout set just above keeps this second wait short. The probe is already done,
        // so only the main statement waits.
        locker.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        grid->RefreshList(2, 0, false);
        // The message count is cumulative: the second lock adds exactly one.
        QCOMPARE(m_dialogs->entries().size(), 2);
        text = m_dialogs->entries().last().text;
        QVERIFY2(text.startsWith(LoadError) && text.contains(QStringLiteral("locked")), qPrintable(text));
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110, 120, 130, 131}));
        locker.exec(QStringLiteral("COMMIT"));
        grid->RefreshList(2, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 2);
        // After the commit, table 2's four lines load.
        QCOMPARE(ids(*grid), QList<int>({150, 151, 152, 153}));
    }

    void failingSubQueryKeepsTheRowsDrawnSoFar() {
        // Without caracteristicas_tipo, the characteristic sub-query fails at the first line that
        // has characteristics, 110.
        m_fx->exec(QStringLiteral("DROP TABLE caracteristicas_tipo"));
        auto grid = makeGrid({1, 2});
        grid->RefreshList(1, 0, false);
        QCOMPARE(m_dialogs->entries().size(), 1);
        QVERIFY(m_dialogs->entries().first().text.startsWith(LoadError));
        // Lines up to and including 110 stay drawn; the later lines are not loaded.
        QCOMPARE(ids(*grid), QList<int>({101, 102, 110}));
        // After the failure no row is selected, the header included.
        for (int r = 0; r < grid->RowCount(); ++r)
            QVERIFY(!grid->RowSelect(r));
    }
};

// Creates the application object the widgets need and runs every private slot, with init and
// cleanup around each one.
QTEST_MAIN(TestConsumptionGridLoad)
#include "tst_consumptiongridload.moc"
