-- UTL_MATCH: Oracle's published similarity values, its values for NULL and empty strings, and
-- characters (not bytes) as the unit.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- The table of Oracle's reference: Jaro-Winkler and edit-distance similarity.
SELECT s1, s2, utl_match.jaro_winkler_similarity(s1, s2) AS jw, utl_match.edit_distance_similarity(s1, s2) AS ed,
       utl_match.edit_distance(s1, s2) AS distance, round(utl_match.jaro_winkler(s1, s2)::numeric, 6) AS jaro_winkler
FROM (VALUES ('Dunningham', 'Cunnigham'), ('Abroms', 'Abrams'), ('Lampley', 'Campley'),
             ('Marhta', 'Martha'), ('Jonathon', 'Jonathan'), ('Jeraldine', 'Geraldine'),
             ('shackleford', 'shackelford')) v(s1, s2);

-- NULL and empty (Oracle's NULL) arguments, equal and disjoint strings, case.
SELECT quote_nullable(s1) AS s1, quote_nullable(s2) AS s2, utl_match.edit_distance(s1, s2) AS distance,
       utl_match.edit_distance_similarity(s1, s2) AS ed, utl_match.jaro_winkler(s1, s2) AS jaro_winkler,
       utl_match.jaro_winkler_similarity(s1, s2) AS jw
FROM (VALUES (NULL, 'abc'), ('abc', NULL), (NULL, NULL), ('', 'abc'), ('', ''), ('abc', 'abc'),
             ('abc', 'xyz'), ('abc', 'ABC'), ('a', 'b'), ('ab', 'ba')) v(s1, s2);

-- Characters of several bytes count once.
SELECT s1, s2, utl_match.edit_distance(s1, s2) AS distance, utl_match.edit_distance_similarity(s1, s2) AS ed,
       utl_match.jaro_winkler_similarity(s1, s2) AS jw
FROM (VALUES ('müll', 'mall'), ('déja-vu', 'deja-vu'), ('château', 'château!'), ('日本語', '日本'),
             ('𝄞a𝄞', 'a𝄞a')) v(s1, s2);

-- The edit distance against a reference written with the server's functions, over random pairs.
CREATE FUNCTION ref_distance(s text, t text) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    prev int[];
    cur int[];
BEGIN
    prev := ARRAY(SELECT generate_series(0, length(t)));
    FOR i IN 1..length(s) LOOP
        cur := ARRAY[i];
        FOR j IN 1..length(t) LOOP
            cur := cur || least(prev[j + 1] + 1, cur[j] + 1,
                                prev[j] + (substr(s, i, 1) <> substr(t, j, 1))::int);
        END LOOP;
        prev := cur;
    END LOOP;
    RETURN prev[length(t) + 1];
END $$;
SELECT setseed(0.25);
SELECT count(*) AS pairs, count(*) FILTER (WHERE utl_match.edit_distance(s, t) <> ref_distance(s, t)) AS mismatches
FROM (SELECT (SELECT string_agg(substr('abé€', 1 + (random() * 3)::int, 1), '') FROM generate_series(1, 1 + i % 9)) AS s,
             (SELECT string_agg(substr('abé€', 1 + (random() * 3)::int, 1), '') FROM generate_series(1, 1 + i % 7)) AS t
      FROM generate_series(1, 300) i) p;
