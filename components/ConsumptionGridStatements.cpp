/*
 * Holds the SQL texts the consumption grid runs, each as a pair of a SQL Server text and a SQLite
 * text, and builds the main statement from them. chooseTemplate picks one of four main templates
 * from the grouping flag and whether the probe found the transparente column. selectList turns the
 * grid's column types into a select list through the type-to-field mapping, and mainStatement
 * fills that list, the table and the seat into both dialect texts. fillTemplate also appends
 * db1.codigo and db1.podeapagar, which loadRecords reads by name but the templates' final select
 * does not name. The probe, sub-line, characteristic and property texts are handed out as they
 * stand.
 */
#include "components/ConsumptionGridStatements.h"

namespace consumptiongrid {

namespace {

// The SQLite texts keep the common table expressions and say the same with IFNULL, || and
// strftime('%H:%M', ...). printf('%g') writes a quantity as SQL Server converts a float (2, 2.5).
const platform::SqlText PlainTemplate = {
    u";with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,ordempedido) as (select c.id,c.codigo,"
    u"c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, convert(char(5), "
    u"c.datahora, 108) AS hora,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,"
    u"c.uid_propriedade,c.podeapagar,c.ordempedido from consumo c left join produtos p on p.codigo = "
    u"c.codigo left join empregados e on e.codigo = c.empid where id2 = 0),set2 (id,descricao,"
    u"idcomment) as (select id2,descricao = CASE WHEN ISNULL(qtd, 1) <> 1 THEN '+ ' + "
    u"CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + descricao END, id AS idcomment from "
    u"consumo where id2 > 0 and descricao is not null union all select c.id2,c.obs, 0 AS idcomment "
    u"from consumo c where c.obs is not null and c.obs <> '') select %s,db2.descricao as comentarios,"
    u"cor,db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, db1.ordempedido "
    u"from set1 as db1 left join set2 as db2 on db2.id = db1.id where db1.mesa = %s and db1.lugar = "
    u"%s order by db1.id asc;"_qs,
    u"with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,ordempedido) as (select c.id,c.codigo,"
    u"c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, strftime('%H:%M', "
    u"c.datahora) AS hora,IFNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,"
    u"c.uid_propriedade,c.podeapagar,c.ordempedido from consumo c left join produtos p on p.codigo = "
    u"c.codigo left join empregados e on e.codigo = c.empid where id2 = 0),set2 (id,descricao,"
    u"idcomment) as (select id2,CASE WHEN IFNULL(qtd, 1) <> 1 THEN '+ ' || printf('%g', qtd) || ' ' "
    u"|| descricao ELSE '+ ' || descricao END AS descricao, id AS idcomment from consumo where id2 > "
    u"0 and descricao is not null union all select c.id2,c.obs, 0 AS idcomment from consumo c where "
    u"c.obs is not null and c.obs <> '') select %s,db2.descricao as comentarios,cor,db1.id as id, "
    u"db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, db1.ordempedido from set1 as db1 "
    u"left join set2 as db2 on db2.id = db1.id where db1.mesa = %s and db1.lugar = %s order by db1.id "
    u"asc;"_qs};

// Same as the plain template, except that set1 also carries the employee's transparente and the
// final select lists it after idcomment. In every template, set2 gives one row per comment of a
// main line: each attached line (id2 > 0 with a description) carries its own id as idcomment, and
// each non-empty obs note carries 0. The left join therefore repeats a main line once per comment,
// with the same id. Ordering by db1.id keeps those repeats next to each other, so loadRecords can
// fold them into one grid row. A line without an employee gets a fixed default colour through
// ISNULL/IFNULL.
const platform::SqlText TransparentTemplate = {
    u";with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,transparente,ordempedido) as (select c.id,"
    u"c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, "
    u"convert(char(5), c.datahora, 108) AS hora,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.podeapagar,e.transparente,c.ordempedido from consumo c "
    u"left join produtos p on p.codigo = c.codigo left join empregados e on e.codigo = c.empid where "
    u"id2 = 0),set2 (id,descricao,idcomment) as (select id2,descricao = CASE WHEN ISNULL(qtd, 1) <> 1 "
    u"THEN '+ ' + CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + descricao END, id AS "
    u"idcomment from consumo where id2 > 0 and descricao is not null union all select c.id2,c.obs, 0 "
    u"AS idcomment from consumo c where c.obs is not null and c.obs <> '') select %s,db2.descricao as "
    u"comentarios,cor,db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, "
    u"transparente, db1.ordempedido from set1 as db1 left join set2 as db2 on db2.id = db1.id where "
    u"db1.mesa = %s and db1.lugar = %s order by db1.id asc;"_qs,
    u"with set1(id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus, hora,cor,mesa,"
    u"lugar,uid_caracteristica,uid_propriedade,podeapagar,transparente,ordempedido) as (select c.id,"
    u"c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,p.referencia,c.desconto,c.impstatus, "
    u"strftime('%H:%M', c.datahora) AS hora,IFNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.podeapagar,e.transparente,c.ordempedido from consumo c "
    u"left join produtos p on p.codigo = c.codigo left join empregados e on e.codigo = c.empid where "
    u"id2 = 0),set2 (id,descricao,idcomment) as (select id2,CASE WHEN IFNULL(qtd, 1) <> 1 THEN '+ ' "
    u"|| printf('%g', qtd) || ' ' || descricao ELSE '+ ' || descricao END AS descricao, id AS "
    u"idcomment from consumo where id2 > 0 and descricao is not null union all select c.id2,c.obs, 0 "
    u"AS idcomment from consumo c where c.obs is not null and c.obs <> '') select %s,db2.descricao as "
    u"comentarios,cor,db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, "
    u"transparente, db1.ordempedido from set1 as db1 left join set2 as db2 on db2.id = db1.id where "
    u"db1.mesa = %s and db1.lugar = %s order by db1.id asc;"_qs};

// Grouping: equal main lines without attached lines become one row with their quantities and values
// summed. The row is the newest line of its group (MAX(id)): its id, booking time and podeapagar, and
// its employee's transparente, so grouped rows are drawn like plain ones. The id is taken within the
// group, never from an equal line of another table, and a NULL id2 anywhere does not empty NOT IN.
const platform::SqlText GroupedTemplate = {
    u"WITH grp (id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus,cor,mesa,lugar,"
    u"uid_caracteristica,uid_propriedade,ordempedido) AS (SELECT MAX(c.id) AS id,c.codigo,c.descricao,"
    u"SUM(c.qtd),c.iva,c.preco,SUM(c.valor),p.referencia,c.desconto,c.impstatus,ISNULL(e.cor, "
    u"16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM "
    u"consumo c LEFT JOIN produtos p ON p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = "
    u"c.empid WHERE (ISNULL(id2,0) = 0) AND (c.id NOT IN (SELECT id2 FROM consumo WHERE id2 IS NOT "
    u"NULL)) GROUP BY c.qtd,c.codigo,c.descricao,c.iva,c.preco,c.valor,p.referencia,c.desconto,"
    u"c.impstatus,e.cor,c.mesa,c.lugar, c.empid, c.uid_caracteristica, c.uid_propriedade, "
    u"c.ordempedido UNION ALL SELECT c.id,c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,"
    u"p.referencia,c.desconto,c.impstatus,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM consumo c LEFT JOIN produtos p ON "
    u"p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = c.empid WHERE ISNULL(id2,0) = 0 AND "
    u"(c.id IN (SELECT id2 FROM consumo))),set1 (id,codigo,descricao,qtd,iva,preco,valor,referencia,"
    u"desconto,impstatus,hora,cor,mesa,lugar,uid_caracteristica,uid_propriedade,podeapagar,"
    u"ordempedido) AS (SELECT g.id,g.codigo,g.descricao,g.qtd,g.iva,g.preco,g.valor,g.referencia,"
    u"g.desconto,g.impstatus,convert(char(5), n.datahora, 108) AS hora,g.cor,g.mesa,g.lugar,"
    u"g.uid_caracteristica,g.uid_propriedade,n.podeapagar,g.ordempedido FROM grp g INNER JOIN consumo "
    u"n ON n.id = g.id),set2 (id, descricao, idcomment) AS (SELECT id2,descricao = CASE WHEN "
    u"ISNULL(qtd, 1) <> 1 THEN '+ ' + CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + "
    u"descricao END, id AS idcomment FROM consumo WHERE id2 > 0 AND descricao IS NOT NULL UNION ALL "
    u"SELECT c.id2,c.obs, 0 AS idcomment FROM consumo c WHERE c.obs IS NOT NULL AND c.obs <> '') "
    u"SELECT %s, db2.descricao AS comentarios,cor, db1.id as id, db1.uid_caracteristica, "
    u"db1.uid_propriedade, db2.idcomment, db1.ordempedido FROM set1 AS db1 LEFT JOIN set2 AS db2 ON "
    u"db2.id = db1.id WHERE db1.mesa = %s AND db1.lugar = %s ORDER BY db1.id ASC;"_qs,
    u"WITH grp (id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus,cor,mesa,lugar,"
    u"uid_caracteristica,uid_propriedade,ordempedido) AS (SELECT MAX(c.id) AS id,c.codigo,c.descricao,"
    u"SUM(c.qtd),c.iva,c.preco,SUM(c.valor),p.referencia,c.desconto,c.impstatus,IFNULL(e.cor, "
    u"16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM "
    u"consumo c LEFT JOIN produtos p ON p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = "
    u"c.empid WHERE (IFNULL(id2,0) = 0) AND (c.id NOT IN (SELECT id2 FROM consumo WHERE id2 IS NOT "
    u"NULL)) GROUP BY c.qtd,c.codigo,c.descricao,c.iva,c.preco,c.valor,p.referencia,c.desconto,"
    u"c.impstatus,e.cor,c.mesa,c.lugar, c.empid, c.uid_caracteristica, c.uid_propriedade, "
    u"c.ordempedido UNION ALL SELECT c.id,c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,"
    u"p.referencia,c.desconto,c.impstatus,IFNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM consumo c LEFT JOIN produtos p ON "
    u"p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = c.empid WHERE IFNULL(id2,0) = 0 AND "
    u"(c.id IN (SELECT id2 FROM consumo))),set1 (id,codigo,descricao,qtd,iva,preco,valor,referencia,"
    u"desconto,impstatus,hora,cor,mesa,lugar,uid_caracteristica,uid_propriedade,podeapagar,"
    u"ordempedido) AS (SELECT g.id,g.codigo,g.descricao,g.qtd,g.iva,g.preco,g.valor,g.referencia,"
    u"g.desconto,g.impstatus,strftime('%H:%M', n.datahora) AS hora,g.cor,g.mesa,g.lugar,"
    u"g.uid_caracteristica,g.uid_propriedade,n.podeapagar,g.ordempedido FROM grp g INNER JOIN consumo "
    u"n ON n.id = g.id),set2 (id, descricao, idcomment) AS (SELECT id2,CASE WHEN IFNULL(qtd, 1) <> 1 "
    u"THEN '+ ' || printf('%g', qtd) || ' ' || descricao ELSE '+ ' || descricao END AS descricao, id "
    u"AS idcomment FROM consumo WHERE id2 > 0 AND descricao IS NOT NULL UNION ALL SELECT c.id2,c.obs, "
    u"0 AS idcomment FROM consumo c WHERE c.obs IS NOT NULL AND c.obs <> '') SELECT %s, db2.descricao "
    u"AS comentarios,cor, db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, "
    u"db1.ordempedido FROM set1 AS db1 LEFT JOIN set2 AS db2 ON db2.id = db1.id WHERE db1.mesa = %s "
    u"AND db1.lugar = %s ORDER BY db1.id ASC;"_qs};

// Like the grouped template, but grp does not carry transparente. set1 joins empregados a second
// time, on the employee of the newest line n, so a grouped row's transparency follows that line,
// as its colour row does. chooseTemplate returns it only when grouping is on and the probe found
// the column.
const platform::SqlText GroupedTransparentTemplate = {
    u"WITH grp (id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus,cor,mesa,lugar,"
    u"uid_caracteristica,uid_propriedade,ordempedido) AS (SELECT MAX(c.id) AS id,c.codigo,c.descricao,"
    u"SUM(c.qtd),c.iva,c.preco,SUM(c.valor),p.referencia,c.desconto,c.impstatus,ISNULL(e.cor, "
    u"16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM "
    u"consumo c LEFT JOIN produtos p ON p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = "
    u"c.empid WHERE (ISNULL(id2,0) = 0) AND (c.id NOT IN (SELECT id2 FROM consumo WHERE id2 IS NOT "
    u"NULL)) GROUP BY c.qtd,c.codigo,c.descricao,c.iva,c.preco,c.valor,p.referencia,c.desconto,"
    u"c.impstatus,e.cor,c.mesa,c.lugar, c.empid, c.uid_caracteristica, c.uid_propriedade, "
    u"c.ordempedido UNION ALL SELECT c.id,c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,"
    u"p.referencia,c.desconto,c.impstatus,ISNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM consumo c LEFT JOIN produtos p ON "
    u"p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = c.empid WHERE ISNULL(id2,0) = 0 AND "
    u"(c.id IN (SELECT id2 FROM consumo))),set1 (id,codigo,descricao,qtd,iva,preco,valor,referencia,"
    u"desconto,impstatus,hora,cor,mesa,lugar,uid_caracteristica,uid_propriedade,podeapagar,"
    u"transparente,ordempedido) AS (SELECT g.id,g.codigo,g.descricao,g.qtd,g.iva,g.preco,g.valor,"
    u"g.referencia,g.desconto,g.impstatus,convert(char(5), n.datahora, 108) AS hora,g.cor,g.mesa,"
    u"g.lugar,g.uid_caracteristica,g.uid_propriedade,n.podeapagar,e.transparente,g.ordempedido FROM "
    u"grp g INNER JOIN consumo n ON n.id = g.id LEFT JOIN empregados e ON e.codigo = n.empid),set2 "
    u"(id, descricao, idcomment) AS (SELECT id2,descricao = CASE WHEN ISNULL(qtd, 1) <> 1 THEN '+ ' + "
    u"CONVERT(varchar(19),qtd) + ' ' + descricao ELSE '+ ' + descricao END, id AS idcomment FROM "
    u"consumo WHERE id2 > 0 AND descricao IS NOT NULL UNION ALL SELECT c.id2,c.obs, 0 AS idcomment "
    u"FROM consumo c WHERE c.obs IS NOT NULL AND c.obs <> '') SELECT %s, db2.descricao AS comentarios,"
    u"cor, db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, transparente, "
    u"db1.ordempedido FROM set1 AS db1 LEFT JOIN set2 AS db2 ON db2.id = db1.id WHERE db1.mesa = %s "
    u"AND db1.lugar = %s ORDER BY db1.id ASC;"_qs,
    u"WITH grp (id,codigo,descricao,qtd,iva,preco,valor,referencia,desconto,impstatus,cor,mesa,lugar,"
    u"uid_caracteristica,uid_propriedade,ordempedido) AS (SELECT MAX(c.id) AS id,c.codigo,c.descricao,"
    u"SUM(c.qtd),c.iva,c.preco,SUM(c.valor),p.referencia,c.desconto,c.impstatus,IFNULL(e.cor, "
    u"16577500) AS cor,c.mesa,c.lugar,c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM "
    u"consumo c LEFT JOIN produtos p ON p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = "
    u"c.empid WHERE (IFNULL(id2,0) = 0) AND (c.id NOT IN (SELECT id2 FROM consumo WHERE id2 IS NOT "
    u"NULL)) GROUP BY c.qtd,c.codigo,c.descricao,c.iva,c.preco,c.valor,p.referencia,c.desconto,"
    u"c.impstatus,e.cor,c.mesa,c.lugar, c.empid, c.uid_caracteristica, c.uid_propriedade, "
    u"c.ordempedido UNION ALL SELECT c.id,c.codigo,c.descricao,c.qtd,c.iva,c.preco,c.valor,"
    u"p.referencia,c.desconto,c.impstatus,IFNULL(e.cor, 16577500) AS cor,c.mesa,c.lugar,"
    u"c.uid_caracteristica,c.uid_propriedade,c.ordempedido FROM consumo c LEFT JOIN produtos p ON "
    u"p.codigo = c.codigo LEFT JOIN empregados e ON e.codigo = c.empid WHERE IFNULL(id2,0) = 0 AND "
    u"(c.id IN (SELECT id2 FROM consumo))),set1 (id,codigo,descricao,qtd,iva,preco,valor,referencia,"
    u"desconto,impstatus,hora,cor,mesa,lugar,uid_caracteristica,uid_propriedade,podeapagar,"
    u"transparente,ordempedido) AS (SELECT g.id,g.codigo,g.descricao,g.qtd,g.iva,g.preco,g.valor,"
    u"g.referencia,g.desconto,g.impstatus,strftime('%H:%M', n.datahora) AS hora,g.cor,g.mesa,g.lugar,"
    u"g.uid_caracteristica,g.uid_propriedade,n.podeapagar,e.transparente,g.ordempedido FROM grp g "
    u"INNER JOIN consumo n ON n.id = g.id LEFT JOIN empregados e ON e.codigo = n.empid),set2 (id, "
    u"descricao, idcomment) AS (SELECT id2,CASE WHEN IFNULL(qtd, 1) <> 1 THEN '+ ' || printf('%g', "
    u"qtd) || ' ' || descricao ELSE '+ ' || descricao END AS descricao, id AS idcomment FROM consumo "
    u"WHERE id2 > 0 AND descricao IS NOT NULL UNION ALL SELECT c.id2,c.obs, 0 AS idcomment FROM "
    u"consumo c WHERE c.obs IS NOT NULL AND c.obs <> '') SELECT %s, db2.descricao AS comentarios,cor, "
    u"db1.id as id, db1.uid_caracteristica, db1.uid_propriedade, db2.idcomment, transparente, "
    u"db1.ordempedido FROM set1 AS db1 LEFT JOIN set2 AS db2 ON db2.id = db1.id WHERE db1.mesa = %s "
    u"AND db1.lugar = %s ORDER BY db1.id ASC;"_qs};

// Returns a row only when the empregados table has a column named transparente. RefreshList sets
// TransparentExists from whether the result is non-empty, and that flag decides whether
// chooseTemplate picks a template that selects transparente. The SQLite text matches the name
// case-blind through COLLATE NOCASE.
const platform::SqlText Probe = {
    u"SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME='empregados' and "
    u"COLUMN_NAME='transparente'"_qs,
    u"SELECT * FROM pragma_table_info('empregados') WHERE name = 'transparente' COLLATE NOCASE"_qs};

// Same text for both databases: named parameters and nothing dialect-bound.
const platform::SqlText SubLine = {u"SELECT qtd, descricao, obs FROM consumo WHERE id2 = :id2"_qs, QString()};

// Lists each characteristic of product :codigo under characteristic uid :uid, as its type name
// (tipo) and value (valor), ordered by type name. addTypeValueLines writes each row as a comment
// line " * tipo: valor" under the description.
const platform::SqlText Characteristic = {
    u"SELECT caracteristicas_tipo.valor as tipo, caracteristicas_valor.valor as valor FROM "
    u"produtos_caracteristicas INNER JOIN caracteristicas_valor ON "
    u"produtos_caracteristicas.valor_caracteristica = caracteristicas_valor.id INNER JOIN "
    u"caracteristicas_tipo ON caracteristicas_valor.id_caracteristica = caracteristicas_tipo.id WHERE "
    u"produtos_caracteristicas.uid=:uid AND produtos_caracteristicas.cod_produto=:codigo ORDER BY "
    u"caracteristicas_tipo.valor"_qs,
    QString()};

// Lists the properties entered for one line, matched on table :mesa, seat :lugar, product :codigo
// and property id :uid, as the property name (tipo) and the entered value (valor), ordered by
// name. addLineComments runs it only when the line's uid_propriedade is non-NULL and non-empty.
const platform::SqlText Property = {
    u"SELECT propriedades_tipo.nome as tipo, consumo_propriedades.valor_propriedade as valor FROM "
    u"consumo_propriedades INNER JOIN propriedades_tipo ON propriedades_tipo.id = "
    u"consumo_propriedades.idpropriedade WHERE consumo_propriedades.mesa=:mesa AND "
    u"consumo_propriedades.lugar=:lugar AND consumo_propriedades.idproduto=:codigo AND "
    u"consumo_propriedades.id=:uid ORDER BY propriedades_tipo.nome"_qs,
    QString()};

// Comma text of type=field pairs. SetupConnection loads it into ColumnToFieldMapping, and
// Values(type) then gives the field for a column type. A type with no pair here, such as "11",
// gets NULL from selectList and an empty cell from drawCell.
const QString MappingText =
    QStringLiteral("1=db1.codigo, 2=db1.descricao, 3=db1.qtd, 4=db1.iva, 5=db1.preco, "
                   "6=db1.valor, 7=db1.referencia, 8=db1.desconto, 9=db1.impstatus, "
                   "10=db1.hora");

// Replaces every occurrence of what, case-sensitive, like the rewrites of the filled statement.
QString replaced(QString text, const QString& what, const QString& with) {
    // The text is taken by value, so the caller's string is left untouched and the changed copy is
    // returned.
    return text.replace(what, with, Qt::CaseSensitive);
}

} // namespace

// The four templates are the two independent choices crossed: grouped or not, and with or without
// transparente.
Template chooseTemplate(bool groupQuantities, bool transparentExists) {
    // Grouping wins the first split; transparentExists only picks between the two variants of each
    // kind.
    if (groupQuantities)
        return transparentExists ? Template::GroupedTransparent : Template::Grouped;
    return transparentExists ? Template::Transparent : Template::Plain;
}

// Maps the enum to its constant. Plain leaves the switch and reaches the last return, as would any
// value outside the four named ones.
const platform::SqlText& templateText(Template t) {
    switch (t) {
    case Template::Transparent:
        return TransparentTemplate;
    case Template::Grouped:
        return GroupedTemplate;
    case Template::GroupedTransparent:
        return GroupedTransparentTemplate;
    case Template::Plain:
        break;
    }
    return PlainTemplate;
}

// Each accessor returns a reference to a file-scope constant, so the reference stays valid for the
// life of the program.
const platform::SqlText& probeText() {
    return Probe;
}
const platform::SqlText& subLineText() {
    return SubLine;
}
const platform::SqlText& characteristicText() {
    return Characteristic;
}
const platform::SqlText& propertyText() {
    return Property;
}

// Returned by value: each caller gets its own copy of the mapping text.
QString columnToFieldMappingText() {
    return MappingText;
}

// Builds one select item per grid column, in column order, so the field at index col of the result
// is the value drawCell shows in column col. For types "2","3","11" the result is
// "db1.descricao,db1.qtd,NULL". The NULL holds the place of the unknown type, which keeps the
// later fields on their indices. An empty type list gives an empty string; RefreshList returns
// before building a statement when there are no columns.
QString selectList(const platform::TStringList& mapping, const platform::TStringList& types) {
    QStringList items;
    for (int i = 0; i < types.Count(); ++i) {
        // Values gives an empty string for a type with no pair in the mapping; that is the case
        // written as NULL.
        const QString field = mapping.Values(types[i]);
        items << (field.isEmpty() ? QStringLiteral("NULL") : field);
    }
    return items.join(u',');
}

// Replaces the first three "%s" in order with the select list, the table and the seat. For
// example, "select %s ... mesa = %s and lugar = %s" with "db1.qtd", 4 and 2 becomes "select
// db1.qtd ... mesa = 4 and lugar = 2". The search runs on the template, never on the text put in,
// so a "%s" inside a value is not filled again. The SQLite patterns '%H:%M' and '%g' are not "%s"
// and stay as they are.
QString fillTemplate(const QString& text, const QString& list, int table, int seat) {
    QString filled;
    qsizetype from = 0;
    for (const QString& value : {list, QString::number(table), QString::number(seat)}) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        // With fewer than three holes, the values left over are dropped; the rest of the template
        // is still copied below.
        if (at < 0)
            break;
        filled += text.mid(from, at - from) + value;
        // Resumes after the two characters of "%s", so the next search finds the next hole.
        from = at + 2;
    }
    filled += text.mid(from);
    // Each template names db1.uid_propriedade once, in its final select. Inserting after it adds
    // the columns loadRecords reads by name but no template selects: codigo and podeapagar.
    const QString uid = QStringLiteral("db1.uid_propriedade");
    // db1.codigo is added only when the list lacks it, which happens when no column has type 1.
    // Otherwise the column would be selected twice. For a list "db1.descricao,db1.qtd", the
    // fragment becomes "db1.uid_propriedade,db1.codigo,db1.podeapagar".
    if (!filled.contains(QLatin1String("db1.codigo")))
        filled = replaced(filled, uid, uid + QStringLiteral(",db1.codigo"));
    return replaced(filled, uid, uid + QStringLiteral(",db1.podeapagar"));
}

// Fills both dialect texts of the chosen template with the same list, table and seat, so the two
// forms stay in step.
platform::SqlText mainStatement(Template t, const QString& list, int table, int seat) {
    const platform::SqlText& text = templateText(t);
    // An empty SQLite text stays empty rather than being filled; all four main templates have one.
    return {fillTemplate(text.tsql, list, table, seat),
            text.sqlite.isEmpty() ? QString() : fillTemplate(text.sqlite, list, table, seat)};
}

} // namespace consumptiongrid
