-- Daily turnover and profit from the sale lines.
CREATE VIEW ciro AS
SELECT CAST(tarih AS DATE) AS "İlktarih",
       CAST(ROUND(CAST(SUM(toplam) AS NUMERIC), 2) AS DOUBLE PRECISION) AS toplatoplam,
       CAST(ROUND(CAST(SUM(kar) AS NUMERIC), 2) AS DOUBLE PRECISION) AS toplakar
FROM satislar
WHERE tarih IS NOT NULL
GROUP BY CAST(tarih AS DATE);

-- Staff list with each person's balance; a card without amounts has a balance of 0.
CREATE VIEW personelim AS
SELECT p.no AS no,
       p.kartno AS kartno,
       p.ad AS ad,
       p.soyadi AS soyadi,
       p.telefon AS telefon,
       p.cep1 AS cep1,
       p.adres AS adres,
       p.ilce AS ilce,
       p.il AS il,
       p.vergidairesi AS vergidairesi,
       p.vergino AS vergino,
       p.posta AS posta,
       p.notlar AS notlar,
       p.durumu AS durumu,
       p."limit" AS "limit",
       COALESCE((SELECT CAST(ROUND(CAST(SUM(i.fark) AS NUMERIC), 2) AS DOUBLE PRECISION)
                 FROM personelislem i
                 WHERE i.musterino = CAST(p.no AS TEXT)), 0) AS "Topla  fark",
       p.resimyolu AS resimyolu,
       p.bolum AS bolum,
       p.gorev AS gorev
FROM personel p;
