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

-- A card's lines stand at table 2000 + card number; id2 = 0 marks an open main line.
CREATE TABLE consumo (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    mesa      INTEGER NOT NULL,
    id2       INTEGER DEFAULT 0,
    datahora  TEXT,
    codigo    INTEGER,
    descricao TEXT,
    qtd       REAL DEFAULT 1,
    valor     REAL DEFAULT 0
);
CREATE INDEX consumo_mesa ON consumo (mesa, id2);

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
