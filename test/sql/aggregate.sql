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
DROP TABLE agg_sets;
