-- Long changes of many rows (imports), staged first and
-- applied in short steps so that a sale never waits long for them. A change
-- is bound to happen once its staging ended (durum 'HAZIR'); a run cut short
-- is completed by any running till from the last row applied (uygulanan),
-- and its user (kullanici) told what became of the change (aciklama: when
-- it started and what it does).
CREATE TABLE IF NOT EXISTS toplu_is (
    id @ID@,
    tur TEXT,
    durum TEXT,
    uygulanan INTEGER,
    dokunma @DATETIME@,
    kullanici TEXT,
    aciklama TEXT
);

-- The rows of a change, one JSON array of values each, applied in id order.
CREATE TABLE IF NOT EXISTS toplu_is_satir (
    id @ID@,
    isno INTEGER,
    veri TEXT
);

CREATE INDEX IF NOT EXISTS ix_toplu_is_satir_isno ON toplu_is_satir (isno, id);

-- Long writes that are taken back whole when they fail (bulk price changes),
-- done in short steps too: one row per write still under way. A row left by a
-- program that ended midway is taken back by any running till, from the undo
-- rows of `uzunyazimgeri`.
CREATE TABLE IF NOT EXISTS uzunyazim (
    id @ID@,
    tur TEXT,
    baslangic @DATETIME@
);

-- What a long write changed, to take it back: per step and number column (`tur` "D") the keys
-- with the values and stamps before and the values after, one "key<TAB>before<TAB>stamp
-- before<TAB>after" line each in `degerler`, and in `damga` the stamp the step left (once taken
-- back, "G": kept while a write is unfinished); or (`tur` "C") the copies the step made of the
-- values before, "keeper<TAB>mark<TAB>newest row before them", with the stamp of its change;
-- or (`tur` "E") the rows it added to `tablo`, those whose `anahtarsutun` holds `degerler`;
-- or (`tur` "K") a row to add to `tablo` (columns in `sutun`, values in `degerler`) when another
-- till takes the write back after its program ended, to say so.
CREATE TABLE IF NOT EXISTS uzunyazimgeri (
    no @ID@,
    yazim INTEGER,
    tur TEXT,
    tablo TEXT,
    anahtarsutun TEXT,
    sutun TEXT,
    degerler TEXT,
    damga BIGINT
);

CREATE INDEX IF NOT EXISTS uzunyazimgeri_yazim ON uzunyazimgeri (yazim, no);

-- What the user who started a long write or a long change is told at the next open of its
-- screen (ekran) when another till made it whole after its program ended.
CREATE TABLE IF NOT EXISTS uzunyazimbildirim (
    no @ID@,
    kullanici TEXT,
    metin TEXT,
    ekran TEXT
);
