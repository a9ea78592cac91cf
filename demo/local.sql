-- The station's local log: one row per card read, emptied at every start.
CREATE TABLE tabela (
    cartao TEXT,
    nome   TEXT
);
