-- Write stamps of the products. Every write to a row of `urunler` raises
-- its stamp `damga`, and a write of a price column the stamp of that price
-- (`gelisdamga`, `satisdamga` …): the database does it (33-stamps.*.sql),
-- so that no writer can forget it. A reader that notes where it read asks
-- later which rows were written since (core/db/writestamp.h); a long write
-- puts a price back only where its stamp is still the one the write left.
-- Every file here can run again over a database that has it: it is run
-- too where a database made before the stamps is opened.

-- The products removed, with the stamp of their removal.
CREATE TABLE IF NOT EXISTS silinenurun (
    no INTEGER PRIMARY KEY,
    damga BIGINT
);

CREATE INDEX IF NOT EXISTS silinenurun_damga ON silinenurun (damga);
