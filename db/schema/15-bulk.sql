-- Long changes of many rows (imports, bulk price changes), staged first and
-- applied in short steps so that a sale never waits long for them. A change
-- is bound to happen once its staging ended (durum 'HAZIR'); a run cut short
-- is completed by the next one from the last row applied (uygulanan).
CREATE TABLE toplu_is (
    id @ID@,
    tur TEXT,
    durum TEXT,
    uygulanan INTEGER,
    dokunma @DATETIME@
);

-- The rows of a change, one JSON array of values each, applied in id order.
CREATE TABLE toplu_is_satir (
    id @ID@,
    isno INTEGER,
    veri TEXT
);

CREATE INDEX ix_toplu_is_satir_isno ON toplu_is_satir (isno, id);
