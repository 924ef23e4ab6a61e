-- Print scratch: one row per printed line, ticket line or label; `no` keeps the lines in the order written.
CREATE TABLE zgecicifisbas (
    no @ID@,
    barkod TEXT,
    urun TEXT,
    adet TEXT,
    birim TEXT,
    satis TEXT,
    toplam TEXT,
    kdv TEXT,
    kdvdahil TEXT,
    kdvharic TEXT,
    aciklama TEXT,
    birimfiyat TEXT,
    ulke TEXT,
    bilgi1 TEXT,
    beden TEXT
);

-- Print scratch: the header and footer values of the document being printed.
CREATE TABLE zgecicifisbilgileri (
    fisalti1 TEXT,
    fisalti2 TEXT,
    fisalti3 TEXT,
    fisalti4 TEXT,
    fisalti5 TEXT,
    fisalti8 TEXT,
    fisalti9 TEXT,
    fisalti10 TEXT,
    tutar TEXT,
    geneltoplam TEXT,
    saat TEXT,
    eskiborcu TEXT,
    sonborcu TEXT,
    cariadi TEXT,
    mesaj TEXT,
    fisno TEXT,
    teslim TEXT,
    hizmetbarkodu TEXT,
    kdv TEXT,
    iskontotutari TEXT,
    verilen TEXT,
    kalan TEXT,
    iskonto TEXT
);

-- Print scratch for order lines; only ever emptied.
CREATE TABLE zgecicisiparis (
    barkod TEXT,
    urun TEXT,
    adet TEXT,
    birim TEXT,
    satis TEXT,
    toplam TEXT,
    kdv TEXT
);
