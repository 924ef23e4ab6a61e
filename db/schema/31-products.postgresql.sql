-- Room in each page of the products beside every row it holds: a price change of every product
-- (or a sale's stock) then writes each new row version into the page of the old one and leaves
-- the indexes untouched, since no indexed column changes. Run for new databases and, at the
-- first long write, for databases made before; a fill factor the shop set stays.
DO $$ BEGIN IF to_regclass('urunler') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_class WHERE oid = to_regclass('urunler') AND array_to_string(reloptions, ',') LIKE '%fillfactor=%') THEN ALTER TABLE urunler SET (fillfactor = 50); END IF; END $$;
