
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

-- Oracle's one-row table.
CREATE VIEW oracle.dual AS SELECT 'X'::oracle.varchar2(1) AS dummy;
GRANT SELECT ON oracle.dual TO PUBLIC;
COMMENT ON VIEW oracle.dual IS 'one row, column dummy = ''X''';

CREATE FUNCTION oracle.systimestamp() RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_systimestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.systimestamp() IS 'start of the current statement';
CREATE FUNCTION oracle.sys_guid() RETURNS bytea
AS 'MODULE_PATHNAME', 'zarvik_sys_guid' LANGUAGE C VOLATILE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sys_guid() IS '16 random bytes';

CREATE FUNCTION oracle.bitand(value1 numeric, value2 numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_bitand' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.bitand(numeric, numeric) IS 'bitwise AND of the integer parts';
CREATE FUNCTION oracle.nanvl(value float8, substitute float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nanvl(value float4, substitute float4) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.nanvl(float8, float8) IS 'substitute when value is NaN, else value';
COMMENT ON FUNCTION oracle.nanvl(float4, float4) IS 'substitute when value is NaN, else value';
CREATE FUNCTION oracle.remainder(dividend numeric, divisor numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_remainder_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.remainder(dividend float8, divisor float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_remainder_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.remainder(numeric, numeric) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';
COMMENT ON FUNCTION oracle.remainder(float8, float8) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';

-- Not strict: a NULL error number is refused like any other outside the range.
CREATE FUNCTION oracle.raise_application_error(code int4, message text,
    keep_errors bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_raise_application_error' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.raise_application_error(int4, text, bool) IS 'raise P0001 with the message; the error number in the detail';
