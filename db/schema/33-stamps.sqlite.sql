-- The stamps of the embedded database: a counter that each write not
-- stamped by its own statement raises (one writer at a time, so a later
-- write always holds a higher stamp). A statement that sets the row stamp
-- itself, to a value it took from the counter (a long write, through
-- db::stamp::own), also sets the stamps of the prices it writes. The row stamp is indexed: a reader finds
-- the rows written since its mark without reading them all. The triggers raise the counter OR IGNORE
-- (its sum is never null): a trigger that could abort makes every UPDATE of the products keep a copy
-- of each page it changes in case it must undo itself, a price change of every product too.
CREATE TABLE IF NOT EXISTS damgasayaci (
    n BIGINT NOT NULL
);

INSERT INTO damgasayaci (n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM damgasayaci);

CREATE INDEX IF NOT EXISTS urunler_damga ON urunler (damga);

CREATE TRIGGER IF NOT EXISTS urunler_damga_ekle AFTER INSERT ON urunler
WHEN NEW.damga IS NULL
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET damga = (SELECT n FROM damgasayaci), gelisdamga = (SELECT n FROM damgasayaci),
        satisdamga = (SELECT n FROM damgasayaci), satis2damga = (SELECT n FROM damgasayaci),
        satis3damga = (SELECT n FROM damgasayaci), satis4damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga AFTER UPDATE ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET damga = (SELECT n FROM damgasayaci) WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga_gelis AFTER UPDATE OF gelis ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET gelisdamga = (SELECT n FROM damgasayaci), damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga_satis AFTER UPDATE OF satis ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET satisdamga = (SELECT n FROM damgasayaci), damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga_satis2 AFTER UPDATE OF satis2 ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET satis2damga = (SELECT n FROM damgasayaci), damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga_satis3 AFTER UPDATE OF satis3 ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET satis3damga = (SELECT n FROM damgasayaci), damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_damga_satis4 AFTER UPDATE OF satis4 ON urunler
WHEN NEW.damga IS OLD.damga
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; UPDATE urunler SET satis4damga = (SELECT n FROM damgasayaci), damga = (SELECT n FROM damgasayaci)
    WHERE rowid = NEW.rowid; END;

CREATE TRIGGER IF NOT EXISTS urunler_silinen AFTER DELETE ON urunler
BEGIN UPDATE OR IGNORE damgasayaci SET n = n + 1; INSERT OR REPLACE INTO silinenurun (no, damga) VALUES (OLD.no, (SELECT n FROM damgasayaci)); END;
