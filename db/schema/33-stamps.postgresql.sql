-- The stamps of the server: the number of the transaction that wrote
-- (txid_current()), so that every row a transaction writes carries one
-- stamp, and a reader's mark (the oldest transaction it could not yet see)
-- is never passed by a write that commits later. A statement that sets the
-- row stamp itself (a long write, which stamps its rows in the statement: no
-- call per row; only with db::stamp::own) also sets the stamps of the prices
-- it writes. No index on the stamp: a price change then writes each row's
-- new version beside the old one and leaves the indexes alone. A reader
-- finds what was written since its mark through two small indexed tables
-- instead of reading every product.

-- The products the triggers stamped, each with its last stamp.
CREATE TABLE IF NOT EXISTS yazilanurun (
    no INTEGER PRIMARY KEY,
    damga BIGINT NOT NULL
);

CREATE INDEX IF NOT EXISTS yazilanurun_damga ON yazilanurun (damga);

-- The stamps of the transactions whose statements stamp their rows
-- themselves (db::stamp::own, which stamps through urunler_kendidamga()):
-- a reader whose mark is at or below one reads every product stamped since.
CREATE TABLE IF NOT EXISTS kendidamgali (
    damga BIGINT PRIMARY KEY
);

CREATE OR REPLACE FUNCTION urunler_kendidamga() RETURNS bigint AS $$ BEGIN INSERT INTO kendidamgali (damga) VALUES (txid_current()) ON CONFLICT (damga) DO NOTHING; RETURN txid_current(); END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION urunler_damga() RETURNS trigger AS $$ BEGIN NEW.damga := txid_current(); INSERT INTO yazilanurun (no, damga) VALUES (NEW.no, NEW.damga) ON CONFLICT (no) DO UPDATE SET damga = EXCLUDED.damga; IF TG_OP = 'INSERT' THEN NEW.gelisdamga := NEW.damga; NEW.satisdamga := NEW.damga; NEW.satis2damga := NEW.damga; NEW.satis3damga := NEW.damga; NEW.satis4damga := NEW.damga; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;

CREATE OR REPLACE FUNCTION urunler_fiyatdamga() RETURNS trigger AS $$ BEGIN CASE TG_ARGV[0] WHEN 'gelis' THEN NEW.gelisdamga := txid_current(); WHEN 'satis' THEN NEW.satisdamga := txid_current(); WHEN 'satis2' THEN NEW.satis2damga := txid_current(); WHEN 'satis3' THEN NEW.satis3damga := txid_current(); ELSE NEW.satis4damga := txid_current(); END CASE; RETURN NEW; END $$ LANGUAGE plpgsql;

CREATE OR REPLACE FUNCTION urunler_silinen() RETURNS trigger AS $$ BEGIN INSERT INTO silinenurun (no, damga) SELECT no, txid_current() FROM silinen ON CONFLICT (no) DO UPDATE SET damga = EXCLUDED.damga; RETURN NULL; END $$ LANGUAGE plpgsql;

-- A row's triggers run in the order of their names: the prices' first, so
-- that each sees the row stamp as the statement left it.
CREATE OR REPLACE TRIGGER urunler_damga_1_gelis BEFORE UPDATE OF gelis ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_fiyatdamga('gelis');

CREATE OR REPLACE TRIGGER urunler_damga_1_satis BEFORE UPDATE OF satis ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_fiyatdamga('satis');

CREATE OR REPLACE TRIGGER urunler_damga_1_satis2 BEFORE UPDATE OF satis2 ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_fiyatdamga('satis2');

CREATE OR REPLACE TRIGGER urunler_damga_1_satis3 BEFORE UPDATE OF satis3 ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_fiyatdamga('satis3');

CREATE OR REPLACE TRIGGER urunler_damga_1_satis4 BEFORE UPDATE OF satis4 ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_fiyatdamga('satis4');

CREATE OR REPLACE TRIGGER urunler_damga_9 BEFORE UPDATE ON urunler FOR EACH ROW WHEN (NEW.damga IS NOT DISTINCT FROM OLD.damga) EXECUTE FUNCTION urunler_damga();

CREATE OR REPLACE TRIGGER urunler_damga_ekle BEFORE INSERT ON urunler FOR EACH ROW WHEN (NEW.damga IS NULL) EXECUTE FUNCTION urunler_damga();

CREATE OR REPLACE TRIGGER urunler_silinen AFTER DELETE ON urunler REFERENCING OLD TABLE AS silinen FOR EACH STATEMENT EXECUTE FUNCTION urunler_silinen();
