-- Users with their role and ten permission flags; `sifre` holds a salted password hash.
CREATE TABLE yetki (
    no @ID@,
    kullanici TEXT,
    ad TEXT,
    soyad TEXT,
    sifre TEXT,
    gorevi TEXT,
    yetki TEXT,
    yetki1 INTEGER DEFAULT 0,
    yetki2 INTEGER DEFAULT 0,
    yetki3 INTEGER DEFAULT 0,
    yetki4 INTEGER DEFAULT 0,
    yetki5 INTEGER DEFAULT 0,
    yetki6 INTEGER DEFAULT 0,
    yetki7 INTEGER DEFAULT 0,
    yetki8 INTEGER DEFAULT 0,
    yetki9 INTEGER DEFAULT 0,
    yetki10 INTEGER DEFAULT 0
);

-- Long writes done in short steps (bulk price changes, imports): one row per
-- write still under way. A row left by a program that ended midway is taken
-- back at the next start, from the undo rows of `uzunyazimgeri`.
CREATE TABLE uzunyazim (
    id @ID@,
    tur TEXT,
    baslangic @DATETIME@
);

-- What a long write changed, to take it back: per step and number column (`tur` "D") the keys
-- with the values before and after, one "key<TAB>before<TAB>after" line each in `degerler`;
-- or (`tur` "E") the rows it added to `tablo`, those whose `anahtarsutun` holds `degerler`.
CREATE TABLE uzunyazimgeri (
    no @ID@,
    yazim INTEGER,
    tur TEXT,
    tablo TEXT,
    anahtarsutun TEXT,
    sutun TEXT,
    degerler TEXT
);

CREATE INDEX uzunyazimgeri_yazim ON uzunyazimgeri (yazim, no);
