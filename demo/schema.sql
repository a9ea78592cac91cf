-- Point-of-sale tables the door station reads and writes, in the SQLite form used by the demo and the tests.
-- Date-times are text 'YYYY-MM-DD HH:MM:SS' in local time; a whole day is 'YYYY-MM-DD 00:00:00'.
-- Money is REAL, flags and codes INTEGER, photographs BLOB.
-- Text keys compare without regard to case, as on the venue's SQL Server.

CREATE TABLE cartoes (
    numero   INTEGER PRIMARY KEY,
    gravacao TEXT COLLATE NOCASE,
    estado   INTEGER DEFAULT 0,
    minimo   REAL DEFAULT 0,
    cliente  INTEGER DEFAULT 0,
    data     TEXT,
    prepago  INTEGER DEFAULT 0,
    serie    INTEGER,
    mingrupo REAL DEFAULT 0,
    maxgrupo REAL DEFAULT 0,
    maximo   REAL DEFAULT 0,
    id       INTEGER DEFAULT 0,
    motivo   TEXT
);
CREATE INDEX cartoes_gravacao ON cartoes (gravacao);

CREATE TABLE clientes (
    codigo INTEGER PRIMARY KEY,
    nome   VARCHAR(50),
    foto   BLOB
);

-- The open lines of every table and seat. A card's lines stand at table 2000 + card number. id2 = 0 marks
-- a main line; a line attached to another (an extra, an observation) holds that line's id in id2.
-- impstatus: 0 not sent, 1 sent to the kitchen, 2 held, 3 other. podeapagar 1: a new line that may still
-- be deleted. ordempedido below 0: a returned item. empid: the employee who booked the line.
CREATE TABLE consumo (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    mesa               INTEGER NOT NULL,
    lugar              INTEGER DEFAULT 0,
    id2                INTEGER DEFAULT 0,
    datahora           TEXT,
    codigo             INTEGER,
    descricao          TEXT,
    qtd                REAL DEFAULT 1,
    iva                REAL DEFAULT 0,
    preco              REAL DEFAULT 0,
    valor              REAL DEFAULT 0,
    desconto           REAL DEFAULT 0,
    impstatus          INTEGER DEFAULT 0,
    empid              INTEGER,
    uid_caracteristica INTEGER DEFAULT 0,
    uid_propriedade    INTEGER,
    podeapagar         INTEGER DEFAULT 1,
    ordempedido        INTEGER DEFAULT 0,
    obs                TEXT
);
CREATE INDEX consumo_mesa ON consumo (mesa, id2);
CREATE INDEX consumo_id2 ON consumo (id2);
-- The consumption grid gathers every observation at each load: only the few lines that carry one.
CREATE INDEX consumo_obs ON consumo (id2) WHERE obs IS NOT NULL AND obs <> '';

CREATE TABLE produtos (
    codigo     INTEGER PRIMARY KEY,
    descricao  TEXT,
    referencia TEXT,
    preco      REAL DEFAULT 0
);

-- cor is a colour 0x00BBGGRR (NULL: none); transparente 1 keeps the employee's lines uncoloured.
CREATE TABLE empregados (
    codigo       INTEGER PRIMARY KEY,
    nome         TEXT,
    cor          INTEGER,
    transparente INTEGER DEFAULT 0
);

-- A product's characteristics: each uid of a product names a set of values, each value is of a type.
CREATE TABLE caracteristicas_tipo (
    id    INTEGER PRIMARY KEY,
    valor TEXT
);
CREATE TABLE caracteristicas_valor (
    id                INTEGER PRIMARY KEY,
    id_caracteristica INTEGER,
    valor             TEXT
);
CREATE TABLE produtos_caracteristicas (
    uid                  INTEGER,
    cod_produto          INTEGER,
    valor_caracteristica INTEGER
);
CREATE INDEX produtos_caracteristicas_uid ON produtos_caracteristicas (uid, cod_produto);

-- Properties chosen for one line at a table and seat (consumo.uid_propriedade = id).
CREATE TABLE propriedades_tipo (
    id   INTEGER PRIMARY KEY,
    nome TEXT
);
CREATE TABLE consumo_propriedades (
    id                INTEGER,
    mesa              INTEGER,
    lugar             INTEGER,
    idproduto         INTEGER,
    idpropriedade     INTEGER,
    valor_propriedade TEXT
);
CREATE INDEX consumo_propriedades_mesa ON consumo_propriedades (mesa, lugar, idproduto, id);

CREATE TABLE vendas (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    origem    INTEGER,
    doc       TEXT COLLATE NOCASE,
    numero    INTEGER,
    serie     TEXT COLLATE NOCASE,
    datahora  TEXT,
    codigo    INTEGER,
    descricao TEXT,
    qtd       REAL DEFAULT 1,
    total     REAL DEFAULT 0
);
CREATE INDEX vendas_origem ON vendas (origem);

CREATE TABLE documentos (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    doc     TEXT COLLATE NOCASE,
    numero  INTEGER,
    serie   TEXT COLLATE NOCASE,
    mesa    INTEGER,
    data    TEXT,
    anulado INTEGER DEFAULT 0,
    total   REAL DEFAULT 0
);
CREATE INDEX documentos_doc ON documentos (doc, numero);

CREATE TABLE caixadia (
    data   TEXT,
    aberto INTEGER DEFAULT 0
);
CREATE INDEX caixadia_aberto ON caixadia (aberto, data);
CREATE INDEX caixadia_data ON caixadia (data);

-- One movement per card and cash day while processado = 0.
CREATE TABLE cartoesmov (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    sync       INTEGER DEFAULT 0,
    cartao     INTEGER,
    data       TEXT,
    entrada    TEXT,
    saida      TEXT,
    minimo     REAL,
    consumo    REAL,
    serie      INTEGER,
    processado INTEGER DEFAULT 0
);
CREATE INDEX cartoesmov_cartao ON cartoesmov (cartao, data);

-- saldoexpira is optional on real venues; the station copes without it.
CREATE TABLE seriescartoes (
    codigo      INTEGER PRIMARY KEY,
    descricao   TEXT,
    saldoexpira INTEGER
);
