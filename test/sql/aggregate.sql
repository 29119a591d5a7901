-- listagg, wm_concat and median.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET search_path = public, oracle, pg_catalog;

CREATE TABLE agg_words (g int, w text, o int);
INSERT INTO agg_words VALUES (1, 'a', 3), (1, NULL, 2), (1, 'b', 1), (2, NULL, 1), (3, 'x', 1),
                             (4, 'a', 1), (4, '', 2), (4, 'b', 3);
-- Input order is given explicitly: without ORDER BY it is whatever the plan delivers.
SELECT g, listagg(w ORDER BY o DESC) AS plain, listagg(w, '-' ORDER BY o DESC) AS delimited,
       wm_concat(w ORDER BY o DESC) AS wm, listagg(w, ', ' ORDER BY o) AS ordered
FROM agg_words GROUP BY g ORDER BY g;
SELECT listagg(w) IS NULL AS no_rows, wm_concat(w) IS NULL AS wm_no_rows FROM agg_words WHERE false;
-- A NULL delimiter joins without one.
SELECT listagg(w, NULL ORDER BY w) FROM agg_words WHERE g = 1;
-- As window aggregates.
SELECT g, o, listagg(w, '+') OVER (PARTITION BY g ORDER BY o) AS running
FROM agg_words WHERE g IN (1, 4) ORDER BY g, o;
DROP TABLE agg_words;
-- A NULL value before the first non-NULL one, with and without a delimiter, plain and windowed.
SELECT (SELECT listagg(x, ',') FROM (VALUES (NULL::text), ('a')) v(x)) AS delimited,
       (SELECT listagg(x, NULL) FROM (VALUES (NULL::text), ('a'), ('b')) v(x)) AS null_delimiter,
       (SELECT wm_concat(x) FROM (VALUES (NULL::text), ('a')) v(x)) AS wm,
       (SELECT string_agg(l, '|') FROM (SELECT listagg(x, ',') OVER (ORDER BY i) AS l
                                         FROM (VALUES (1, NULL::text), (2, 'a'), (3, 'b')) v(i, x)) w) AS windowed;
-- Every arrangement of three rows over NULL and non-NULL values and delimiters (6^3 groups),
-- grouped, hashed and as window aggregates with growing and moving frames, against string_agg
-- (a NULL delimiter joins with nothing, as Oracle's empty string does).
CREATE TABLE agg_cases AS
WITH cell(c, v, d) AS (VALUES (0, NULL::text, NULL::text), (1, NULL, '-'), (2, 'a', NULL),
                              (3, 'a', '-'), (4, '', '-'), (5, 'bc', ', '))
SELECT k, pos, v, d FROM generate_series(0, 215) k CROSS JOIN generate_series(1, 3) pos
JOIN cell ON c = (k / (6 ^ (pos - 1))::int) % 6;
SELECT count(*) AS groups,
       count(*) FILTER (WHERE l2 IS DISTINCT FROM s2) AS delimited_mismatches,
       count(*) FILTER (WHERE l1 IS DISTINCT FROM s1) AS plain_mismatches,
       count(*) FILTER (WHERE wm IS DISTINCT FROM sw) AS wm_mismatches
FROM (SELECT k, listagg(v, d ORDER BY pos) AS l2, string_agg(v, coalesce(d, '') ORDER BY pos) AS s2,
             listagg(v ORDER BY pos) AS l1, string_agg(v, '' ORDER BY pos) AS s1,
             wm_concat(v ORDER BY pos) AS wm, string_agg(v, ',' ORDER BY pos) AS sw
      FROM agg_cases GROUP BY k) g;
SET enable_sort = off;
SELECT count(*) FILTER (WHERE l IS DISTINCT FROM s) AS hashed_mismatches
FROM (SELECT k, listagg(v, d) AS l, string_agg(v, coalesce(d, '')) AS s FROM agg_cases GROUP BY k) g;
RESET enable_sort;
SELECT count(*) AS rows,
       count(*) FILTER (WHERE grow IS DISTINCT FROM ref_grow) AS growing_mismatches,
       count(*) FILTER (WHERE moving IS DISTINCT FROM ref_moving) AS moving_mismatches,
       count(*) FILTER (WHERE wm_moving IS DISTINCT FROM ref_wm_moving) AS wm_moving_mismatches
FROM (SELECT listagg(v, d) OVER w AS grow, string_agg(v, coalesce(d, '')) OVER w AS ref_grow,
             listagg(v, d) OVER m AS moving, string_agg(v, coalesce(d, '')) OVER m AS ref_moving,
             wm_concat(v) OVER m AS wm_moving, string_agg(v, ',') OVER m AS ref_wm_moving
      FROM agg_cases
      WINDOW w AS (PARTITION BY k ORDER BY pos),
             m AS (PARTITION BY k ORDER BY pos ROWS BETWEEN 1 PRECEDING AND CURRENT ROW)) r;
DROP TABLE agg_cases;
-- median against percentile_cont(0.5), in float8 and float4.
CREATE TABLE agg_sets (name text, x float8);
INSERT INTO agg_sets VALUES
    ('odd', 1), ('odd', 3), ('odd', 2),
    ('even', 1), ('even', 2), ('even', 3), ('even', 4),
    ('one', 42),
    ('nulls', NULL), ('nulls', NULL),
    ('with_null', 5), ('with_null', NULL), ('with_null', 1),
    ('negative', -1e30), ('negative', -2.5), ('negative', 0),
    ('nan_odd', 1), ('nan_odd', 'NaN'), ('nan_odd', 2),
    ('nan_even', 1), ('nan_even', 'NaN'),
    ('nan_only', 'NaN'), ('nan_only', 'NaN');
-- More than 1024 values: the state grows several times (1024, 2048, 3072, 5120, 8192).
INSERT INTO agg_sets SELECT 'many_odd', (g * 7919) % 5001 FROM generate_series(1, 5001) g;
INSERT INTO agg_sets SELECT 'many_even', ((g * 7919) % 8194) / 4.0 FROM generate_series(1, 8194) g;
INSERT INTO agg_sets SELECT 'many_nan', CASE WHEN g % 3 = 0 THEN 'NaN' ELSE g::float8 END
FROM generate_series(1, 3000) g;
SELECT name, median(x) AS median, percentile_cont(0.5) WITHIN GROUP (ORDER BY x) AS server,
       median(x) IS NOT DISTINCT FROM percentile_cont(0.5) WITHIN GROUP (ORDER BY x) AS same,
       median(x::float4) AS median4
FROM agg_sets GROUP BY name ORDER BY name;
SELECT median(x) IS NULL AS no_rows FROM agg_sets WHERE false;
-- float4 averages in single precision.
SELECT median(x) AS median4, pg_typeof(median(x)) FROM (VALUES (1::float4), (16777216::float4)) AS t(x);
-- Two middle values near the top of the range average without overflowing.
SELECT (SELECT median(x) FROM (VALUES (1e308::float8), (1e308)) AS t(x)) AS median8,
       (SELECT median(x) FROM (VALUES (3e38::float4), (3e38)) AS t(x)) AS median4;
SELECT median(x) AS median8 FROM (VALUES (1::float8), (16777216::float8)) AS t(x);

-- As a window aggregate: values added after a final call are sorted in at the next one.
SELECT i, x, median(x) OVER w AS running, median(x) OVER (ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING) AS moving
FROM (VALUES (1, 5.0::float8), (2, 1), (3, 4), (4, 2), (5, 3)) AS t(i, x)
WINDOW w AS (ORDER BY i) ORDER BY i;
SELECT count(*) FILTER (WHERE m IS DISTINCT FROM p) AS mismatches
FROM (SELECT median(x) OVER w AS m, i FROM (SELECT g AS i, (g * 37) % 1500 AS x FROM generate_series(1, 1500) g) s
      WINDOW w AS (ORDER BY i)) a
JOIN (SELECT i, (SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY (g * 37) % 1500)
                 FROM generate_series(1, i) g) AS p FROM generate_series(1, 1500) i) b USING (i);
-- Frames that grow by whole peer groups of varying size (the heaps take a few values at a time,
-- or the values are sorted again when many arrive) and a frame whose start moves, in float8 and
-- float4, with duplicates and NaN; against percentile_cont over the same frame.
CREATE TABLE agg_window AS
SELECT g AS i, (g * 7) / 9 AS k,
       CASE WHEN g % 97 = 0 THEN 'NaN'::float8 ELSE ((g * 7919) % 1201) / 2.0 END AS x
FROM generate_series(1, 2000) g;
SELECT count(*) AS rows,
       count(*) FILTER (WHERE grow8 IS DISTINCT FROM ref_grow) AS grow8_mismatches,
       count(*) FILTER (WHERE grow4 IS DISTINCT FROM ref_grow::float4) AS grow4_mismatches,
       count(*) FILTER (WHERE moving8 IS DISTINCT FROM ref_moving) AS moving8_mismatches
FROM (SELECT i, median(x) OVER (ORDER BY k) AS grow8, median(x::float4) OVER (ORDER BY k) AS grow4,
             median(x) OVER (ORDER BY i ROWS BETWEEN 40 PRECEDING AND CURRENT ROW) AS moving8
      FROM agg_window) w
JOIN LATERAL (SELECT (SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY x) FROM agg_window a
                      WHERE a.k <= (SELECT k FROM agg_window b WHERE b.i = w.i)) AS ref_grow,
                     (SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY x) FROM agg_window a
                      WHERE a.i BETWEEN w.i - 40 AND w.i) AS ref_moving) r ON true;
DROP TABLE agg_window;
DROP TABLE agg_sets;
