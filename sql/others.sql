
-- Server-version functions: the server headers the library was built against.
CREATE FUNCTION oracle.get_major_version() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_major_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_full_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_full_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_platform() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_platform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_status() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_status' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- General value functions.
CREATE FUNCTION oracle.lnnvl(bool) RETURNS bool
AS 'MODULE_PATHNAME', 'ora_lnnvl' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.concat(text, text) RETURNS text
AS 'MODULE_PATHNAME', 'ora_concat' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE FUNCTION oracle.set_nls_sort(text) RETURNS void
AS 'MODULE_PATHNAME', 'ora_set_nls_sort' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
-- Reads the session's sort locale, which parallel workers do not have.
CREATE FUNCTION oracle.nlssort(text, text DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'ora_nlssort' LANGUAGE C STABLE PARALLEL RESTRICTED;

CREATE FUNCTION oracle.dump("any") RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.dump("any", int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- nvl, nvl2 and decode.  From server 13 on, arguments of different but compatible types meet
-- in a common type (nvl(numeric_column, 0)); before, they must have one type.  decode's
-- expression and searches form one such group, its results and default another, so that
-- decode(n, 1, 'one', 2, 'two') compares integers and returns text.  decode takes up to 49
-- search/result pairs, with or without a default.
DO $$
DECLARE
    same text := CASE WHEN current_setting('server_version_num')::int >= 130000
                      THEN 'anycompatible' ELSE 'anyelement' END;
    result_types text[] := CASE WHEN same = 'anycompatible' THEN ARRAY['anyelement', 'text']
        ELSE ARRAY['text', 'bpchar', 'varchar', 'int4', 'int8', 'numeric', 'float8', 'date',
                   'timestamp', 'timestamptz'] END;
    r text;
    args text;
BEGIN
    EXECUTE format('CREATE FUNCTION oracle.nvl(%1$s, %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl');
    EXECUTE format('CREATE FUNCTION oracle.nvl2("any", %1$s, %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl2');

    FOREACH r IN ARRAY result_types LOOP
        args := same;
        FOR pairs IN 1..49 LOOP
            args := args || format(', %s, %s', same, r);
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s, %2$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
        END LOOP;
    END LOOP;
END $$;
