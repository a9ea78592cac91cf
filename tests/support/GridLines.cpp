/*
 * Seeds a point-of-sale database with open consumption lines. The reference products and employees
 * go in with INSERT OR IGNORE; then one statement inserts the main lines and another the extras,
 * both generated by a recursive CTE that counts k from 1 to lines. extraCommentOf follows the same
 * rule as the extras, so a test can predict the comment under each grid row.
 */
#include "tests/support/GridLines.h"

namespace testsupport {

void addOpenLines(SqlFile& pos, const OpenLines& l) {
    pos.exec(QStringLiteral("INSERT OR IGNORE INTO produtos (codigo, descricao, referencia, preco) VALUES"
                            " (101, 'Cerveja', 'CERV33', 2.50), (205, 'Gin tónico', 'GIN01', 8.50),"
                            " (610, 'Bife da casa', 'BIFE', 14.90), (900, 'Limão', 'EXTRA1', 0)"));
    pos.exec(QStringLiteral("INSERT OR IGNORE INTO empregados (codigo, nome, cor, transparente) VALUES"
                            " (1, 'Rita', 13168840, 0), (2, 'Paulo', NULL, 0), (3, 'Marta', 15457535, 1),"
                            " (4, 'Joana', 13169151, 0)"));
    // The prefix makes the CTE yield k = 1, 2, … up to l.lines; both line statements reuse it.
    const QString upTo =
        QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ") +
        QString::number(l.lines) + QStringLiteral(") ");
    // The binds follow the order of the placeholders: the first id, then the table, then the seat.
    const QVariantList binds{l.firstId, l.table, l.seat};
    // Main line k gets id firstId + 2(k − 1) and time 12 + (k / 60) % 12 : k % 60, so k = 61 is
    // booked at 13:01. For k = 3, the product is 101, the quantity 1 + 0 = 1, the price 2.5 + 3 =
    // 5.5 and the value 5.5. Every tenth line has a discount of 12.5.
    pos.exec(
        upTo + QStringLiteral(
                   "INSERT INTO consumo (id, mesa, lugar, id2, datahora, codigo, descricao, qtd, iva, preco,"
                   " valor, desconto, impstatus, empid, uid_caracteristica, uid_propriedade, podeapagar,"
                   " ordempedido, obs)"
                   " SELECT ? + 2 * (k - 1), ?, ?, 0,"
                   "  date('now', 'localtime') || printf(' %02d:%02d:00', 12 + (k / 60) % 12, k % 60),"
                   "  CASE k % 3 WHEN 0 THEN 101 WHEN 1 THEN 205 ELSE 610 END, 'Artigo ' || k,"
                   "  1 + k % 3, 23, 2.5 + k % 5, (1 + k % 3) * (2.5 + k % 5),"
                   "  CASE k % 10 WHEN 0 THEN 12.5 ELSE 0 END, k % 3, 1 + k % 4, 0, NULL, k % 2, 1, NULL"
                   " FROM n"),
        binds);
    // Only lines whose k is a multiple of 3 get an extra. Its id is one above its main line's, and
    // id2 holds the main line's id. Its quantity is 1 + (k / 3) % 2: 2 for k = 3 and 1 for k = 6.
    pos.exec(
        upTo + QStringLiteral(
                   "INSERT INTO consumo (id, mesa, lugar, id2, datahora, codigo, descricao, qtd, iva, preco,"
                   " valor, impstatus, empid, podeapagar, ordempedido)"
                   " SELECT ? + 2 * (k - 1) + 1, ?, ?, ? + 2 * (k - 1),"
                   "  date('now', 'localtime') || printf(' %02d:%02d:00', 12 + (k / 60) % 12, k % 60),"
                   "  900, 'Limão', 1 + (k / 3) % 2, 23, 0, 0, k % 3, 1 + k % 4, k % 2, 1"
                   " FROM n WHERE k % 3 = 0"),
        {l.firstId, l.table, l.seat, l.firstId});
}

// The same rule as the extras: k = 3 gives "+ 2 Limão", k = 6 gives "+ Limão" and k = 4 gives an
// empty string.
QString extraCommentOf(int k) {
    if (k % 3 != 0)
        return QString();
    return (k / 3) % 2 ? QStringLiteral("+ 2 Limão") : QStringLiteral("+ Limão");
}

} // namespace testsupport
