-- Ready-products catalogue: known retail barcodes with their enciphered product names.
CREATE TABLE urunler_hazir (
    barkod TEXT,
    urun TEXT
);

-- Not unique: the downloaded catalogue may hold a barcode twice and lookups take the first row.
CREATE INDEX urunler_hazir_barkod ON urunler_hazir (barkod);
