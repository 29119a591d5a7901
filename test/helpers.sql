-- Test helpers shared by the regression suites; loaded with
--   \set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
--   \i :helpers

-- Runs a statement and shows the error it raises: SQLSTATE, message, detail and hint.
CREATE OR REPLACE FUNCTION public.zk_error(stmt text,
    OUT state text, OUT message text, OUT detail text, OUT hint text)
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE stmt;
    state := 'no error';
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS state = RETURNED_SQLSTATE, message = MESSAGE_TEXT,
        detail = PG_EXCEPTION_DETAIL, hint = PG_EXCEPTION_HINT;
    detail := nullif(detail, '');
    hint := nullif(hint, '');
END $$;

-- Reference versions of Oracle substr and instr written with the server's character functions,
-- for checking the string functions over grids of positions.
CREATE FUNCTION pg_temp.ref_substr(s text, p int, l int) RETURNS text
LANGUAGE sql AS $$
    SELECT CASE WHEN l < 0 THEN NULL
                WHEN p >= 0 THEN substr(s, greatest(p, 1), l)
                WHEN length(s) + p + 1 <= 0 THEN ''
                ELSE substr(s, length(s) + p + 1, l) END $$;
CREATE FUNCTION pg_temp.ref_instr(h text, nd text, st int, n int) RETURNS int
LANGUAGE plpgsql AS $$
DECLARE
    t int := length(h);
    m int := length(nd);
    i int;
    e int;
    step int;
    found int := 0;
BEGIN
    IF st > 0 THEN
        i := st - 1; e := t - m + 1; step := 1;
        IF i >= e THEN RETURN 0; END IF;
    ELSE
        i := least(t + st, t - m); e := -1; step := -1;
        IF i < 0 THEN RETURN 0; END IF;
    END IF;
    WHILE i <> e LOOP
        IF substr(h, i + 1, m) = nd THEN
            found := found + 1;
            IF found = n THEN RETURN i + 1; END IF;
        END IF;
        i := i + step;
    END LOOP;
    RETURN 0;
END $$;
