-- Test helpers shared by the regression suites; loaded with
--   \getenv helpers ZARVIK_TEST_HELPERS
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
