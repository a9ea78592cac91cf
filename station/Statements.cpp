#include "station/Statements.h"

#include "platform/Errors.h"

#include <vector>

namespace {

struct Entry {
    QString name;
    platform::SqlText text;
};

// The SQL Server texts keep their original lines, joined by CR LF as the original query objects held
// them. The SQLite texts compare the table number to :cartao + 2000 so the index on mesa/origem serves,
// and use ifnull, LIMIT and datetime('now','localtime') for isnull, TOP and GETDATE(). A function's
// result loses its column's collation, so texts compared through ifnull say NOCASE themselves and drop
// trailing blanks, as the venue's case-insensitive server compares them.
QString lines(const QStringList& l) {
    return l.join(QStringLiteral("\r\n"));
}

std::vector<Entry> buildCatalogue() {
    std::vector<Entry> c;
    auto add = [&c](const char* name, const QStringList& tsql, const QString& sqlite = QString()) {
        c.push_back({QString::fromLatin1(name), {lines(tsql), sqlite}});
    };

    add("q_cartaogravacao", {u"SELECT numero FROM cartoes"_qs, u"WHERE gravacao=:gravacao"_qs});

    add("q_cartao", {u"SELECT estado, minimo, cliente, data, prepago, serie FROM cartoes"_qs,
                     u"WHERE numero=:cartao"_qs});

    add("q_clientes", {u"SELECT nome, foto FROM clientes"_qs, u"WHERE codigo=:codigo"_qs});

    add("q_cons",
        {u"SELECT datahora, codigo, descricao, qtd, valor  FROM consumo"_qs, u"WHERE mesa-2000=:cartao"_qs,
         u"AND id2=0"_qs, u"ORDER BY datahora"_qs},
        u"SELECT datahora, codigo, descricao, qtd, valor FROM consumo\n"
        u"WHERE mesa = :cartao + 2000\n"
        u"AND id2 = 0\n"
        u"ORDER BY datahora"_qs);

    add("q_constotal", {u"SELECT SUM(valor) AS total  FROM consumo"_qs, u"WHERE mesa-2000=:cartao"_qs},
        u"SELECT SUM(valor) AS total FROM consumo\n"
        u"WHERE mesa = :cartao + 2000"_qs);

    add("q_serie", {u"SELECT top 1 * FROM seriescartoes WHERE codigo=:serie"_qs},
        u"SELECT * FROM seriescartoes WHERE codigo = :serie LIMIT 1"_qs);

    // SQLite has no variables: the one parameter is bound in both places.
    add("q_react",
        {u"DECLARE @minimo MONEY"_qs, u"SET @minimo=:minimo"_qs, u"UPDATE cartoes"_qs,
         u" SET estado=:estado, minimo=@minimo, mingrupo=@minimo, maxgrupo=maximo, id = 0"_qs,
         u"WHERE numero=:cartao"_qs},
        u"UPDATE cartoes\n"
        u" SET estado = :estado, minimo = :minimo, mingrupo = :minimo, maxgrupo = maximo, id = 0\n"
        u"WHERE numero = :cartao"_qs);

    add("q_dataval",
        {u"SELECT TOP 1 data FROM caixadia"_qs, u"WHERE aberto = 1"_qs, u"ORDER BY data DESC"_qs},
        u"SELECT data FROM caixadia\n"
        u"WHERE aberto = 1\n"
        u"ORDER BY data DESC\n"
        u"LIMIT 1"_qs);

    add("q_cartoesmov", {u"SELECT cartao FROM cartoesmov"_qs,
                         u"WHERE (data = :data) AND (cartao = :cartao) AND (processado = 0)"_qs});

    add("q_insertcartoesmov",
        {u"INSERT INTO cartoesmov (sync, cartao, data, entrada, saida, minimo, consumo, serie, processado)"_qs,
         u"VALUES (1, :cartao, :data, :entrada, NULL, :minimo, 0, :serie, 0)"_qs});

    add("q_data", {u"SELECT TOP 1 data FROM caixadia WHERE aberto=1 ORDER BY data desc"_qs},
        u"SELECT data FROM caixadia WHERE aberto = 1 ORDER BY data DESC LIMIT 1"_qs);

    add("q_cons_doc",
        {u"SELECT c.datahora, c.codigo, c.descricao, c.qtd, c.total AS valor  FROM vendas c"_qs,
         u"INNER JOIN documentos d ON d.doc=c.doc AND d.numero=c.numero AND isnull(d.serie,'')=isnull(c.serie,'') AND c.origem=d.mesa"_qs,
         u"WHERE c.origem-2000=:cartao"_qs, u"AND d.data=:data"_qs, u"AND d.doc in ('VD','FA','TK','NC')"_qs,
         u"AND d.anulado=0"_qs, u"ORDER BY c.datahora"_qs},
        u"SELECT c.datahora, c.codigo, c.descricao, c.qtd, c.total AS valor FROM vendas c\n"
        u"INNER JOIN documentos d ON d.doc = c.doc AND d.numero = c.numero"
        u" AND rtrim(ifnull(d.serie, '')) = rtrim(ifnull(c.serie, '')) COLLATE NOCASE AND c.origem = d.mesa\n"
        u"WHERE c.origem = :cartao + 2000\n"
        u"AND d.data = :data\n"
        u"AND d.doc IN ('VD', 'FA', 'TK', 'NC')\n"
        u"AND d.anulado = 0\n"
        u"ORDER BY c.datahora"_qs);

    // Unlike its list, the total neither ties the document to the card's table nor leaves out
    // cancelled documents; kept as the venue's server has it.
    add("q_cons_doctotal",
        {u"SELECT SUM(c.total) AS total  FROM vendas c"_qs,
         u"INNER JOIN documentos d ON d.doc=c.doc AND d.numero=c.numero AND ISNULL(d.serie,'')=ISNULL(c.serie,'')"_qs,
         u"WHERE c.origem-2000=:cartao"_qs, u"AND d.doc in ('VD','FA','TK','NC')"_qs, u"AND d.data=:data"_qs,
         QString()},
        u"SELECT SUM(c.total) AS total FROM vendas c\n"
        u"INNER JOIN documentos d ON d.doc = c.doc AND d.numero = c.numero"
        u" AND rtrim(ifnull(d.serie, '')) = rtrim(ifnull(c.serie, '')) COLLATE NOCASE\n"
        u"WHERE c.origem = :cartao + 2000\n"
        u"AND d.doc IN ('VD', 'FA', 'TK', 'NC')\n"
        u"AND d.data = :data"_qs);

    add("q_bloq",
        {u"UPDATE cartoes SET estado=2, data=GETDATE(), motivo='Cartão já saiu', id=0 WHERE numero=:cartao"_qs},
        u"UPDATE cartoes\n"
        u"SET estado = 2, data = datetime('now', 'localtime'), motivo = 'Cartão já saiu', id = 0\n"
        u"WHERE numero = :cartao"_qs);

    // The local log database.
    add("q_mdb", {u"INSERT INTO tabela (cartao, nome) VALUES (:cartao, :nome)"_qs});
    add("q_delmdb", {u"DELETE FROM tabela"_qs});

    // The cash-day test of the reactivation.
    add("q_testdia", {u"SELECT data FROM caixadia WHERE aberto=1 ORDER BY data"_qs});
    add("q_testdiafechado", {u"SELECT data FROM caixadia WHERE data=:data"_qs});

    return c;
}

const std::vector<Entry>& catalogue() {
    static const std::vector<Entry> c = buildCatalogue();
    return c;
}

} // namespace

const platform::SqlText& Statement(const QString& name) {
    for (const Entry& e : catalogue()) {
        if (e.name == name)
            return e.text;
    }
    throw platform::EDatabaseError(QStringLiteral("Unknown statement '%1'").arg(name));
}

std::unique_ptr<platform::Query> StatementQuery(platform::Connection* connection, const QString& name) {
    return std::make_unique<platform::Query>(connection, name, Statement(name));
}

QStringList StatementNames() {
    QStringList names;
    for (const Entry& e : catalogue())
        names.append(e.name);
    return names;
}
