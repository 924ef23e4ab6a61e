-- The e-archive outbox fatura.mdb: one efatura row per sale and one
-- efaturaurunler row per sale line, joined by efaturaid. The e-archive
-- program makes the invoices of the rows whose efaturaolusturuldu is 0.
CREATE TABLE efatura (
    id @ID@,
    tarih @DATETIME@,
    gonderimsekli TEXT,
    faturatipi TEXT,
    faturasanaryo TEXT,
    parabirimi TEXT,
    faturano TEXT,
    firmaadi TEXT,
    il TEXT,
    ilce TEXT,
    firmaadres TEXT,
    vergidairesi TEXT,
    telefon TEXT,
    fax TEXT,
    eposta TEXT,
    vergino TEXT,
    gibpostakodu TEXT,
    mersisno TEXT,
    ulke TEXT,
    aratoplam DOUBLE PRECISION,
    geneltoplam DOUBLE PRECISION,
    nettoplam DOUBLE PRECISION,
    iskontotoplami TEXT,
    kdvtoplam TEXT,
    faturaturu TEXT,
    aciklama TEXT,
    efaturaolusturuldu INTEGER,
    efaturano TEXT,
    efaturaUUID TEXT
);

CREATE UNIQUE INDEX efatura_faturano ON efatura (faturano);

CREATE TABLE efaturaurunler (
    id @ID@,
    efaturaid INTEGER,
    barkod TEXT,
    ad TEXT,
    miktar DOUBLE PRECISION,
    birim TEXT,
    kdvsizfiyat DOUBLE PRECISION,
    kdv DOUBLE PRECISION,
    kdvlifiyat DOUBLE PRECISION,
    toplamkdvsizfiyat DOUBLE PRECISION,
    toplamkdvlifiyat DOUBLE PRECISION
);

CREATE INDEX efaturaurunler_efaturaid ON efaturaurunler (efaturaid);
