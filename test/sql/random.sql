-- DBMS_RANDOM: repeatable seeded sequences, ranges, distributions, string sets and errors.
-- Drawn values depend on the platform's generator, so only their properties are shown.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

CREATE TEMP TABLE draws (label text, seq float8[]);
CREATE FUNCTION pg_temp.draw_values(n int) RETURNS float8[] LANGUAGE sql VOLATILE
AS $$ SELECT array_agg(dbms_random.value() ORDER BY i) FROM generate_series(1, n) AS i $$;

-- Equal seeds repeat a sequence; initialize is seed; terminate keeps the state.
SELECT dbms_random.seed(42);
INSERT INTO draws VALUES ('seed 42', pg_temp.draw_values(50));
SELECT dbms_random.initialize(42);
INSERT INTO draws VALUES ('initialize 42', pg_temp.draw_values(50));
SELECT dbms_random.seed(43);
INSERT INTO draws VALUES ('seed 43', pg_temp.draw_values(50));
SELECT dbms_random.seed(-1);
INSERT INTO draws VALUES ('seed -1', pg_temp.draw_values(50));
SELECT dbms_random.seed('abc');
INSERT INTO draws VALUES ('seed abc', pg_temp.draw_values(50));
SELECT dbms_random.seed('abc'::varchar);
INSERT INTO draws VALUES ('seed abc again', pg_temp.draw_values(50));
SELECT dbms_random.seed('abd');
INSERT INTO draws VALUES ('seed abd', pg_temp.draw_values(50));
SELECT dbms_random.seed(42);
INSERT INTO draws VALUES ('seed 42, 25 draws', pg_temp.draw_values(25));
SELECT dbms_random.terminate();
BEGIN;
INSERT INTO draws VALUES ('rolled back', pg_temp.draw_values(5));
ROLLBACK;
INSERT INTO draws VALUES ('after terminate and rollback', pg_temp.draw_values(20));

SELECT a.label, b.label AS same_as
FROM draws a LEFT JOIN draws b ON a.seq = b.seq AND a.label > b.label
ORDER BY a.label, b.label;
-- The interrupted sequence went on where it stopped: 25 + 5 rolled back + 20 draws.
SELECT (SELECT seq[1:25] FROM draws WHERE label = 'seed 42, 25 draws')
       || (SELECT seq[31:50] FROM draws WHERE label = 'seed 42')
     = (SELECT seq[1:25] FROM draws WHERE label = 'seed 42, 25 draws')
       || (SELECT seq FROM draws WHERE label = 'after terminate and rollback') AS continued;
DROP TABLE draws;

-- A seed gives the numbers the C library's srand/rand give for it, in every session and on
-- every server, whatever else in the process draws from the library's own generator (catalog
-- lookups of an assert-enabled server do) between the seed and the draws.
SELECT dbms_random.seed(42);
SELECT dbms_random.value() AS first, dbms_random.value() AS second, dbms_random.random() AS third;

-- Draws are multiples of 2^-15 in [0, 1), spread over all 32768 values; random() is
-- 2 * draw - 32766, so even and within [-32766, 32768].
SELECT dbms_random.seed(7);
SELECT min(v) >= 0 AS from_zero, max(v) < 1 AS below_one,
       bool_and(v * 32768 = trunc(v * 32768)) AS fifteen_bits,
       count(DISTINCT v) > 30000 AS spread, abs(avg(v) - 0.5) < 0.01 AS centred
FROM (SELECT dbms_random.value() AS v FROM generate_series(1, 100000)) AS s;
SELECT bool_and(r % 2 = 0) AS even, min(r) >= -32766 AS low_bound, max(r) <= 32768 AS high_bound,
       count(DISTINCT r) > 30000 AS spread
FROM (SELECT dbms_random.random() AS r FROM generate_series(1, 100000)) AS s;

-- Ranges: [low, high); equal bounds give the bound, inverted bounds NULL.
SELECT min(v) >= -2.5 AS from_low, max(v) < 7.5 AS below_high, max(v) > 7 AS reaches_high
FROM (SELECT dbms_random.value(-2.5, 7.5) AS v FROM generate_series(1, 10000)) AS s;
SELECT dbms_random.value(5, 5) AS equal, dbms_random.value(6, 5) IS NULL AS inverted,
       dbms_random.value(NULL, 5) IS NULL AS null_low;

-- Normal deviates: finite, mean 0, standard deviation 1, within about 4.01.
SELECT bool_and(n NOT IN ('Infinity', '-Infinity', 'NaN')) AS finite,
       abs(avg(n)) < 0.03 AS mean_0, abs(stddev(n) - 1) < 0.03 AS sd_1,
       min(n) >= -4.02 AND max(n) <= 4.02 AS bounded, min(n) < -3 AND max(n) > 3 AS tails
FROM (SELECT dbms_random.normal() AS n FROM generate_series(1, 50000)) AS s;

-- Strings: the first character of the option picks the set.
SELECT opt, len, count(*) AS samples, bool_and(s ~ pattern) AS matches, max(length(s)) AS max_length,
       count(DISTINCT c) AS distinct_chars
FROM (VALUES ('U', 5, '^[A-Z]{5}$'), ('u', 5, '^[A-Z]{5}$'), ('l', 6, '^[a-z]{6}$'),
             ('L', 6, '^[a-z]{6}$'), ('a', 7, '^[a-zA-Z]{7}$'), ('A', 7, '^[a-zA-Z]{7}$'),
             ('apple', 4, '^[a-zA-Z]{4}$'), ('x', 3, '^[0-9A-Z]{3}$'), ('X', 3, '^[0-9A-Z]{3}$'),
             ('p', 8, '^[^~\\]{8}$'), ('P', 8, '^[^~\\]{8}$'), ('a', 0, '^$'), ('a', -3, '^$'))
     AS t(opt, len, pattern),
     LATERAL (SELECT dbms_random.string(opt, len) AS s FROM generate_series(1, 500)) AS d,
     LATERAL regexp_split_to_table(s, '') AS c
GROUP BY opt, len
ORDER BY opt COLLATE "C", len;
-- The printable set is 94 keyboard characters, V twice, no tilde or backslash.
SELECT count(DISTINCT c) AS distinct_chars, bool_or(c IN ('~', '\')) AS tilde_or_backslash,
       bool_or(c = '"') AS quote, bool_or(c = ' ') AS space,
       sum((c = 'V')::int)::numeric / sum((c = 'Q')::int) BETWEEN 1.8 AND 2.2 AS v_twice_as_often
FROM regexp_split_to_table(dbms_random.string('p', 200000), '') AS c;

-- Errors.
SELECT args, (zk_error('SELECT dbms_random.string(' || args || ')')).*
FROM (VALUES ('''z'', 4'), (''''', 4'), ('''ä'', 1'), ('''zap'', 0'), ('NULL, 4'), ('''a'', NULL'),
             ('''U'', 2147483647')) AS t(args);
